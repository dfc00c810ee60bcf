// The preferred frame rate of the tank canvas for a screen.
#pragma once

#include <optional>

namespace ximo {

// 60 in low-power mode or without a screen; otherwise the screen's refresh rate held to 60…120.
int frameRate(std::optional<double> screenRefreshRate, bool lowPowerMode);

}  // namespace ximo
