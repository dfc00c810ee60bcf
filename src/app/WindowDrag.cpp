// Window moves by the window manager or by hand.
#include "app/WindowDrag.h"

#include <QWindow>

namespace ximo {

void WindowDrag::press(const QPointF& windowPoint) {
  gesture_.press(windowPoint);
  movedByHand_ = nullptr;
}

void WindowDrag::move(QWidget* window, const QPointF& windowPoint, const QPoint& globalPoint) {
  if (gesture_.move(windowPoint)) {
    if (!window || window->isFullScreen()) return;
    // Once the window manager takes the move, movedByHand_ stays null and later pointer events
    // leave the window alone.
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) return;
    movedByHand_ = window;
    // With the window at (100, 50) and the pointer at (130, 60) the offset is (−30, −10); a
    // pointer at (200, 100) then puts the window at (170, 90).
    pressOffset_ = window->pos() - globalPoint;
    return;
  }
  if (movedByHand_) movedByHand_->move(globalPoint + pressOffset_);
}

bool WindowDrag::release() {
  movedByHand_ = nullptr;
  return gesture_.release();
}

}  // namespace ximo
