// How many pixels the canvas draws: the view's size in points times a density that stays within
// a pixel budget, the screen's own density and the render scale.
#pragma once

#include <optional>

#include <QSize>
#include <QSizeF>

namespace ximo {

inline constexpr double pixelBudget = 2'350'000;
inline constexpr double lowPowerPixelBudget = 1'250'000;

// Nothing for a canvas without area (its drawable stays as it is); otherwise at least 2 × 2.
std::optional<QSize> drawableSize(const QSizeF& bounds, double backingScale, double renderScale,
                                  bool lowPowerMode);

}  // namespace ximo
