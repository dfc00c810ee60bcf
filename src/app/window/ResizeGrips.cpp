// The tank window's resize grips.
#include "app/window/ResizeGrips.h"

#include <QMouseEvent>

#include "app/rules/WindowGeometry.h"

namespace ximo {

namespace {

// Turns mouse drags on a window's edges and corners into resize callbacks. A left press records
// the window's frame and the pointer, each move passes the total distance since then to
// liveResizeFrame and hands on the result, and the release ends the sequence. The grip never
// resizes the window itself.
Qt::CursorShape cursorFor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    const bool falling =
        edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

ResizeGrip::ResizeGrip(Qt::Edges edges, Hooks hooks, QWidget* window)
    : QWidget(window), edges_(edges), hooks_(std::move(hooks)) {
  setCursor(cursorFor(edges));
  setAttribute(Qt::WA_NoSystemBackground);
}

void ResizeGrip::place(const QSize& size) {
  const bool horizontal = edges_ & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges_ & (Qt::TopEdge | Qt::BottomEdge);
  const int t = thickness, c = cornerLength;
  // Edge grips stop short of the corners: in an 800 × 400 window the top grip is 784 × 5 at (8,
  // 0), and a corner is 8 × 8.
  const int w = horizontal ? (vertical ? c : t) : size.width() - 2 * c;
  const int h = vertical ? (horizontal ? c : t) : size.height() - 2 * c;
  const int x = edges_ & Qt::LeftEdge ? 0 : edges_ & Qt::RightEdge ? size.width() - w : c;
  const int y = edges_ & Qt::TopEdge ? 0 : edges_ & Qt::BottomEdge ? size.height() - h : c;
  setGeometry(x, y, w, h);
  raise();
}

void ResizeGrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  active_ = true;
  // Frames are computed from this fixed start, so rounding and the minimum do not add up over many
  // moves.
  startFrame_ = window()->geometry();
  // Global, because the grip moves along with the window during the drag.
  pressPoint_ = event->globalPosition();
  if (hooks_.began) hooks_.began();
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event) {
  if (!active_) return;
  const QRectF frame =
      liveResizeFrame(QRectF(startFrame_), edges_, event->globalPosition() - pressPoint_);
  if (hooks_.resize) hooks_.resize(frame.toRect());
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !active_) return;
  active_ = false;
  if (hooks_.ended) hooks_.ended();
}

}  // namespace ximo
