// How much of each posed vertex's outline lies against open water: the swimmer shader fades only
// the figure's silhouette towards what lies behind it, not the edges where a limb passes in
// front of the body or another limb.
#pragma once

#include <cstdint>
#include <vector>

#include "swimmer/Skinning.h"

namespace ximo::painter::swimmer {

// Per vertex, 1 where the body seen from the side (along z) ends just beyond the vertex in the
// direction its normal points across the view, 0 where more of the body lies there.
std::vector<float> silhouetteShares(const std::vector<uint32_t>& triangles, const PosedMesh& posed);

}  // namespace ximo::painter::swimmer
