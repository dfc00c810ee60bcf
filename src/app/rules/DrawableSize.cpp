// The drawable-size rule.
#include "app/rules/DrawableSize.h"

#include <algorithm>
#include <cmath>

namespace ximo {

// Caps the density by the pixel budget and the screen, then applies the render scale and rounds
// each side.
std::optional<QSize> drawableSize(const QSizeF& bounds, double backingScale, double renderScale,
                                  bool lowPowerMode) {
  const double width = bounds.width(), height = bounds.height();
  // The negated comparisons also turn away a NaN side.
  if (!(width > 0) || !(height > 0)) return std::nullopt;
  const double budget = lowPowerMode ? lowPowerPixelBudget : pixelBudget;
  // At 2350 × 1000 points the normal budget allows a density of 1, even on a screen of density 2.
  const double scale = std::min(std::sqrt(budget / (width * height)), backingScale) * renderScale;
  const auto side = [](double points) {
    return static_cast<int>(std::max(std::round(points), 2.0));
  };
  return QSize(side(width * scale), side(height * scale));
}

}  // namespace ximo
