// Window moves by the window manager or by hand.
#include "app/chrome/WindowDrag.h"

#include <QCoreApplication>
#include <QWindow>

namespace ximo {

// Turns pointer positions into a window move: press() starts the gesture, move() chooses between
// the window manager and a manual move when the gesture becomes a drag, and release() ends either.
QEvent::Type WindowDrag::systemMoveStarted() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void WindowDrag::press(const QPointF& windowPoint) {
  gesture_.press(windowPoint);
  movedByHand_ = nullptr;
}

void WindowDrag::move(QWidget* window, const QPointF& windowPoint, const QPoint& globalPoint) {
  if (gesture_.move(windowPoint)) {
    if (!window || window->isFullScreen()) return;
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) {
      QEvent started(systemMoveStarted());
      QCoreApplication::sendEvent(window, &started);
      return;
    }
    movedByHand_ = window;
    // Window at (100, 100), pointer at (130, 110): the offset is (-30, -10), so a pointer at (150,
    // 120) puts the window at (120, 110).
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
