// Primary-button presses, moves and releases on the handle drive its window's drag.
#include "app/chrome/WindowDragHandle.h"

#include <QMouseEvent>

namespace ximo {

// Feeds the handle's left-button events to a WindowDrag and consumes them, so the widget's own
// mouse handlers do not receive them; everything else passes through. As a child of the handle,
// the filter is deleted with it, which keeps the plain handle_ pointer valid.
WindowDragHandle::WindowDragHandle(QWidget* handle) : QObject(handle), handle_(handle) {
  handle->installEventFilter(this);
}

bool WindowDragHandle::eventFilter(QObject* watched, QEvent* event) {
  if (watched != handle_) return false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) return false;
      drag_.press(mouse->scenePosition());
      return true;
    case QEvent::MouseMove:
      // A move event names no single button in button(); the ones held down are in buttons().
      if (!(mouse->buttons() & Qt::LeftButton)) return false;
      drag_.move(handle_->window(), mouse->scenePosition(), mouse->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      if (mouse->button() != Qt::LeftButton) return false;
      drag_.release();
      return true;
    default:
      return false;
  }
}

}  // namespace ximo
