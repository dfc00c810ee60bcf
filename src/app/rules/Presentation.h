// How the tank canvas shows its frames. On a GPU Qt composites a GL widget with the rest of the
// window for next to nothing. On a software rasterizer that composition is two more textured
// passes over the whole window on the processor, more than the tank's own frame; there the frame
// is read back into an image and painted like any other widget.
#pragma once

#include <string>

namespace ximo {

enum class Presentation { glWidget, readBack };

// By the device's renderer name: Mesa's llvmpipe, softpipe and swrast read frames back.
Presentation presentationFor(const std::string& deviceName);

}  // namespace ximo
