// The tank window's geometry rules.
#include "app/rules/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace ximo {

// Works out tank window frames as pure arithmetic on rectangles, with no state kept between calls.
// The opening frame and the requested-width frame are computed with y growing upwards; their
// y-down counterparts mirror the inputs, call the y-up version and mirror the answer back. The
// live resize works directly in y-down coordinates. Heights are derived from widths at 2:1, so the
// limits are applied to the width first and the position follows from the result.
QRectF flipped(const QRectF& rect) {
  return QRectF(rect.x(), -rect.y() - rect.height(), rect.width(), rect.height());
}

QRectF initialTankRectUp(const std::optional<QRectF>& visibleFrameUp) {
  const QRectF visible = visibleFrameUp.value_or(fallbackVisibleFrame);
  // On a 1440 × 900 frame at the origin this gives 820.8 wide and 410.4 high, placed at x 593.2, y
  // 28.
  const double width = std::min(std::max(visible.width() * 0.57, 480.0), 840.0);
  const double height = 0.5 * width;
  // In y-up terms a rectangle's y() is its bottom edge and y() + height() its top edge.
  const double right = visible.x() + visible.width();
  return QRectF(right - width - 26, visible.y() + 28, width, height);
}

QRectF initialTankRect(const std::optional<QRectF>& visibleFrame) {
  if (!visibleFrame) return flipped(initialTankRectUp(flipped(fallbackVisibleFrame)));
  return flipped(initialTankRectUp(flipped(*visibleFrame)));
}

double screenLimit(const QSizeF& visibleSize) {
  return std::max(421.0, std::min(visibleSize.width() - screenMargin,
                                  (visibleSize.height() - screenMargin) * 2));
}

QRectF resizedTankFrameUp(double width, const QRectF& frame, const QRectF& visibleFrameUp) {
  const QRectF& visible = visibleFrameUp;
  double w = std::round(width);
  w = std::min(w, visible.width() - screenMargin);
  w = std::min(w, (visible.height() - screenMargin) * 2);
  // The minimum comes last so that it wins over a screen too small to hold it.
  w = std::max(w, minimumTankWidth);

  const double visibleLeft = visible.x(), visibleRight = visible.x() + visible.width();
  const double visibleBottom = visible.y(), visibleTop = visible.y() + visible.height();
  const double frameLeft = frame.x(), frameRight = frame.x() + frame.width();
  const double visibleCentre = visibleLeft + visible.width() / 2;
  const double frameCentre = frameLeft + frame.width() / 2;

  // A window centred right of the screen's centre keeps its right edge; otherwise, a tie included,
  // it keeps its left.
  double x = visibleCentre < frameCentre ? frameRight - w : frameLeft;
  double y = frame.y();
  // The outer max decides when the window is wider than the screen: the left edges then line up.
  x = std::max(visibleLeft, std::min(x, visibleRight - w));
  y = std::max(visibleBottom, std::min(y, visibleTop - w / 2));
  return QRectF(x, y, w, w / 2);
}

QRectF resizedTankFrame(double width, const QRectF& frame, const QRectF& visibleFrame) {
  return flipped(resizedTankFrameUp(width, flipped(frame), flipped(visibleFrame)));
}

QRectF liveResizeFrame(const QRectF& start, Qt::Edges edges, const QPointF& delta) {
  const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
  const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
  const double byWidth = start.width() + (right ? delta.x() : left ? -delta.x() : 0);
  // Doubled to be comparable with a width: dragging the bottom-right corner of 800 × 400 by (50,
  // 40) gives 850 against 880, so 880 wins.
  const double byHeight = 2 * (start.height() + (bottom ? delta.y() : top ? -delta.y() : 0));

  double w = start.width();
  if ((left || right) && (top || bottom)) {
    w = std::max(byWidth, byHeight);  // a corner follows whichever side the pointer pulls further
  } else if (left || right) {
    w = byWidth;
  } else if (top || bottom) {
    w = byHeight;
  }
  // The minimum must be applied before x and y are derived, or the fixed edge would shift once the
  // window stops shrinking.
  w = std::max(std::round(w), minimumTankWidth);
  const double h = w / 2;

  // The opposite edge stays; a side grip keeps the top-left corner on the other axis.
  const double x = left ? start.x() + start.width() - w : start.x();
  const double y = top ? start.y() + start.height() - h : start.y();
  return QRectF(x, y, w, h);
}

}  // namespace ximo
