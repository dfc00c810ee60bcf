// The water every backdrop is painted in: its colour by height, the haze that pushes distant
// things back into it, light shafts from the surface and caustic light on the bottom.
// Heights are fractions of the picture (0 at the top).
#pragma once

#include "common/Canvas.h"
#include "common/Math.h"

namespace ximo::painter {

inline constexpr int backdropWidth = 2048;
inline constexpr int backdropHeight = 1024;

struct Water {
  Color top;     // just under the surface
  Color middle;  // at mid-height
  Color bottom;  // near the floor
  Color light;   // colour of the light shafts and caustics
  unsigned seed;

  Color at(float y) const;
  // Pushes a colour at height y back by `haze` (0 = at the front glass, 1 = lost in the water).
  Color haze(Color c, float y, float haze) const { return mix(c, at(y), clamp01(haze)); }
};

// Fills the canvas with the water: the gradient, slow swirls of lighter and darker water and a
// soft darkening towards the lower corners.
void paintWater(Canvas& canvas, const Water& water);

// Soft shafts of light slanting down from the surface, fading with depth; `strength` 0…1.
void paintLightShafts(Canvas& canvas, const Water& water, float strength);

// The rippling caustic network at a point (pixels), 0…1; `squash` flattens it vertically as on
// a floor seen from the side.
float caustics(Vec2 p, unsigned seed, float scale, float squash);

// Pushes a whole layer back into the water by `haze` (see Water::haze), keeping its coverage.
void hazeLayer(Canvas& layer, const Water& water, float haze);

// A transparent canvas of the backdrop size, for a layer that is blurred or hazed on its own.
Canvas backdropLayer();

}  // namespace ximo::painter
