// Gaussian-like blur of a whole canvas (three box passes each way), for depth of field and glows.
#pragma once

#include "common/Canvas.h"

namespace ximo::painter {

// Blurs premultiplied pixels with a kernel of about `radius` pixels' standard deviation.
void blur(Canvas& canvas, float radius);

}  // namespace ximo::painter
