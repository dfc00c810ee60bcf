// One tank of the screensaver or the background: a widget filled with a canvas that a renderer of
// its own draws (its own fish, at its own aspect), from the mode tank's settings and device. A
// click on the water feeds when the scene takes input; it never opens the settings.
#pragma once

#include <memory>

#include <QWidget>

#include "app/canvas/TankCanvas.h"
#include "app/modes/ModeTank.h"

namespace ximo {

class TankRenderer;

class TankScene : public QWidget {
  Q_OBJECT

 public:
  // Throws what building the renderer throws. Starts not drawing.
  TankScene(ModeTank& tank, bool feedsOnClick, QWidget* parent = nullptr);
  // Frees the canvas's and the renderer's GPU objects in their contexts.
  ~TankScene() override;

  TankCanvas& canvas() const { return *canvas_; }
  TankRenderer& renderer() const { return *renderer_; }
  bool drawing() const { return !canvas_->isPaused(); }
  // Starts or stops the frame timer; a scene that resumes starts its clock afresh.
  void setDrawing(bool drawing);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ModeTank& tank_;
  std::unique_ptr<TankRenderer> renderer_;
  TankCanvas* canvas_;  // a child
};

}  // namespace ximo
