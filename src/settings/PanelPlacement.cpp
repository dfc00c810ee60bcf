// The placement geometry: four clamped candidates tried in order against the tank's surround.
#include "settings/PanelPlacement.h"

#include <algorithm>
#include <array>

namespace ximo {

namespace {

// Edges of a y-up rectangle (QRectF's top() is its smallest y, which is the bottom here).
double leftOf(const QRectF& r) {
  return r.x();
}
double rightOf(const QRectF& r) {
  return r.x() + r.width();
}
double bottomOf(const QRectF& r) {
  return r.y();
}
double topOf(const QRectF& r) {
  return r.y() + r.height();
}

// Area of the overlap of two rectangles; 0 when they are apart or only touch.
double overlapArea(const QRectF& a, const QRectF& b) {
  const double width = std::min(rightOf(a), rightOf(b)) - std::max(leftOf(a), leftOf(b));
  const double height = std::min(topOf(a), topOf(b)) - std::max(bottomOf(a), bottomOf(b));
  return (width > 0 && height > 0) ? width * height : 0;
}

}  // namespace

QRectF settingsPanelFrame(const QRectF& beside, const QSizeF& size, const QRectF& visibleFrame) {
  const double w = size.width();
  const double h = size.height();
  const QRectF area = visibleFrame.adjusted(panelScreenMargin, panelScreenMargin,
                                            -panelScreenMargin, -panelScreenMargin);
  // Too wide: the left edge wins; too tall: the top edge wins.
  const auto clamped = [&](double x, double y) {
    return QRectF(std::max(leftOf(area), std::min(rightOf(area) - w, x)),
                  std::min(std::max(bottomOf(area), y), topOf(area) - h), w, h);
  };
  const double centreX = leftOf(beside) + beside.width() / 2;
  const std::array<QRectF, 4> candidates{
      clamped(leftOf(beside) - panelTankGap - w, topOf(beside) - h),  // left, tops aligned
      clamped(rightOf(beside) + panelTankGap, topOf(beside) - h),     // right, tops aligned
      clamped(centreX - w / 2, topOf(beside) + panelTankGap),         // above, centred
      clamped(centreX - w / 2, bottomOf(beside) - panelTankGap - h),  // below, centred
  };
  const QRectF guard = beside.adjusted(-panelTankGap, -panelTankGap, panelTankGap, panelTankGap);
  for (const QRectF& candidate : candidates) {
    if (overlapArea(candidate, guard) == 0) return candidate;
  }
  // Nothing is clear: cover the least of the tank; on a tie the earlier candidate stays.
  QRectF best = candidates[0];
  double bestArea = overlapArea(best, beside);
  for (const QRectF& candidate : candidates) {
    const double area = overlapArea(candidate, beside);
    if (area < bestArea) {
      best = candidate;
      bestArea = area;
    }
  }
  return best;
}

QRectF settingsPanelGeometry(const QRectF& beside, const QSizeF& size,
                             const QRectF& availableGeometry) {
  // Mirror y through the middle of the visible frame: the frame maps onto itself, and a
  // rectangle's visual top becomes its y-up top.
  const double mirror = availableGeometry.top() + availableGeometry.bottom();
  const auto flip = [mirror](const QRectF& r) {
    return QRectF(r.x(), mirror - r.y() - r.height(), r.width(), r.height());
  };
  return flip(settingsPanelFrame(flip(beside), size, availableGeometry));
}

}  // namespace ximo
