// Hardscape: angular stones built from facets (the visible face of each is the lowest of a few
// tilted planes, so ridges and flat faces catch the light as cut stone does), and driftwood.
#pragma once

#include <vector>
#include "backdrops/Water.h"

#include "common/Canvas.h"

namespace ximo::painter {

struct RockLook {
  Color color;
  Color dark;           // colour of the crevices and the shaded faces
  float strata = 0.3f;  // contrast of the fine layered lines across the stone
  float roughness = 0.25f;
  int facets = 9;
};

// A rock sitting on the floor at `foot` (the middle of its base), `size` pixels wide and
// `height` pixels tall.
void paintRock(Canvas& canvas, const Water& water, Vec2 foot, float size, float height,
               const RockLook& look, unsigned seed, float haze);

struct WoodBranch {
  std::vector<Vec2> path;  // from the thick end to the tip, pixels
  float radius;            // at the thick end
};

// Weathered driftwood: tapering branches with grain along them, lit from above.
void paintDriftwood(Canvas& canvas, const Water& water, const std::vector<WoodBranch>& branches,
                    Color color, unsigned seed, float haze);

}  // namespace ximo::painter
