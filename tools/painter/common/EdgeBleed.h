// Colours the fully transparent pixels of a straight-alpha image with the colours of the
// painted pixels nearest to them, so that blending neighbours never pulls in black.
#pragma once

#include <cstdint>
#include <vector>

namespace ximo::painter {

// rgba: width × height straight RGBA bytes; only the RGB of pixels with alpha 0 change.
void bleedEdgeColors(std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace ximo::painter
