// The tank window's own titlebar, drawn over the top of the canvas: the close, minimize and zoom
// lights at the left, the title in the middle, an accessory view (the strip of tank buttons) at
// the right. It is transparent; pressing and dragging it moves the window, like a titlebar.
#pragma once

#include <QLabel>
#include <QWidget>

#include "app/TankCommands.h"
#include "app/WindowButtons.h"

namespace ximo {

class TitlebarBand : public QWidget {
  Q_OBJECT

 public:
  static constexpr int bandHeight = 28;

  explicit TitlebarBand(const TankCommands& commands, QWidget* parent = nullptr);

  // Puts a view at the right end, vertically centred; the band keeps it there on every resize.
  void setAccessory(QWidget* accessory);
  QWidget* accessory() const { return accessory_; }
  WindowButtons* windowButtons() const { return buttons_; }
  QLabel* title() const { return title_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutChildren();

  WindowButtons* buttons_;
  QLabel* title_;
  QWidget* accessory_ = nullptr;
};

}  // namespace ximo
