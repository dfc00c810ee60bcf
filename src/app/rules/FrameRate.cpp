// The frame-rate rule.
#include "app/rules/FrameRate.h"

#include <cmath>

namespace ximo {

int frameRate(std::optional<double> screenRefreshRate, bool lowPowerMode) {
  if (lowPowerMode || !screenRefreshRate) return 60;
  const double rate = *screenRefreshRate;
  if (!(rate > 60)) return 60;  // also a rate the screen cannot tell (NaN)
  if (rate >= 120) return 120;
  return static_cast<int>(std::lround(rate));
}

}  // namespace ximo
