// The fish images' size, and the body ellipse (shared with the renderer's fish mesh) that the
// painted body has to fill.
#pragma once

#include "contracts/BodyEllipse.h"

namespace ximo::painter {

inline constexpr int fishImageWidth = 512;
inline constexpr int fishImageHeight = 256;

using ximo::BodyEllipse;
using ximo::bodyEllipse;

}  // namespace ximo::painter
