// Hardscape: weathered stones with rounded, craggy forms (a dome roughened by ridged noise and
// lit through its surface normal), and driftwood.
#pragma once

#include <vector>
#include "backdrops/Water.h"

#include "common/Canvas.h"

namespace ximo::painter {

struct RockLook {
  Color color;
  Color dark;               // colour of the crevices and the shaded side
  float strata = 0.3f;      // contrast of the fine layered lines across the stone
  float roughness = 0.25f;  // depth of the crags and ridges, relative to the stone's size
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
