// The smallest tank: the window's geometry and the settings' width control both hold to it.
#pragma once

namespace ximo {

inline constexpr double minimumTankWidth = 420;  // points; the height is half the width

}  // namespace ximo
