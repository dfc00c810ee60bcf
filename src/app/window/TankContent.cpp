// The tank's content view.
#include "app/window/TankContent.h"

namespace ximo {

// Stacks two borrowed child widgets, one at the bottom and one on top, and lays them out again
// whenever either is set or the view resizes. Both setters dereference their argument, so it must
// not be null. Entering and leaving share one callback that carries no direction.
TankContent::TankContent(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
}

void TankContent::setCanvas(QWidget* canvas) {
  canvas_ = canvas;
  canvas_->setParent(this);
  canvas_->lower();
  layoutChildren();
}

void TankContent::setTitlebar(QWidget* titlebar) {
  titlebar_ = titlebar;
  titlebar_->setParent(this);
  titlebar_->raise();
  layoutChildren();
}

void TankContent::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (pointerBoundaryChanged) pointerBoundaryChanged();
}

void TankContent::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (pointerBoundaryChanged) pointerBoundaryChanged();
}

void TankContent::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
}

void TankContent::layoutChildren() {
  if (canvas_) canvas_->setGeometry(rect());
  // Only the width follows the view; the titlebar keeps whatever height it already has.
  if (titlebar_) titlebar_->setGeometry(0, 0, width(), titlebar_->height());
}

}  // namespace ximo
