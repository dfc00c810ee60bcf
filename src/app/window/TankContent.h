// The tank window's content view: it holds the canvas and the titlebar over it, keeps them sized
// to itself, and reports when the pointer enters or leaves the tank.
#pragma once

#include <functional>

#include <QWidget>

namespace ximo {

class TankContent : public QWidget {
  Q_OBJECT

 public:
  explicit TankContent(QWidget* parent = nullptr);

  // Called when the pointer enters or leaves the view.
  std::function<void()> pointerBoundaryChanged;

  // The canvas fills the view; the titlebar lies over its top.
  void setCanvas(QWidget* canvas);
  void setTitlebar(QWidget* titlebar);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutChildren();

  QWidget* canvas_ = nullptr;
  QWidget* titlebar_ = nullptr;
};

}  // namespace ximo
