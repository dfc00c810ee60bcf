// Width slider span and readout.
#include "settings/WidthRules.h"

#include <algorithm>
#include <cmath>

namespace ximo {

namespace {
// Wider than any screen; keeps the slider's integer scale far from overflow.
constexpr double widestLimit = 1'000'000;
}  // namespace

WidthSliderSpan widthSliderSpan(double displayedWidth, double screenLimit) {
  const double limit =
      std::isnan(screenLimit) ? minimumTankWidth + 1 : std::min(screenLimit, widestLimit);
  const double maximum = std::max(limit, minimumTankWidth + 1);
  double position = std::isnan(displayedWidth) ? minimumTankWidth : displayedWidth;
  position = std::min(std::max(position, minimumTankWidth), limit);
  return {minimumTankWidth, maximum, position};
}

QString widthReadout(double displayedWidth) {
  if (!std::isfinite(displayedWidth)) return QStringLiteral("— pt");
  const double rounded = std::round(displayedWidth) + 0.0;  // + 0.0 turns −0 into 0
  return QString::number(rounded, 'f', 0) + QStringLiteral(" pt");
}

}  // namespace ximo
