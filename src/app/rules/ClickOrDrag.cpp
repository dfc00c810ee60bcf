// Press, drag and click on the canvas.
#include "app/rules/ClickOrDrag.h"

#include <algorithm>
#include <cmath>

namespace ximo {

// Measures every move from the press point, not from the previous move, and latches dragged_
// beyond the threshold, so moving back cannot restore the click.
void ClickOrDrag::press(const QPointF& point) {
  downPoint_ = point;
  dragged_ = false;
}

bool ClickOrDrag::move(const QPointF& point) {
  if (dragged_) return false;
  const QPointF d = point - downPoint_;
  if (std::hypot(d.x(), d.y()) <= dragThreshold) return false;
  dragged_ = true;
  return true;
}

float feedFraction(double x, double canvasWidth) {
  return static_cast<float>(x / std::max(canvasWidth, 1.0));
}

}  // namespace ximo
