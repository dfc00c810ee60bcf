// Aquatic plants: single leaves, stem plants with paired leaves, rosettes of broad sword leaves,
// tall twisting ribbons of grass, and a low carpet of tiny leaves.
#pragma once

#include <vector>

#include "backdrops/Water.h"
#include "common/Canvas.h"

namespace ximo::painter {

struct LeafLook {
  Color base, tip;    // colour at the leaf's foot and at its tip
  float veins = 0;    // contrast of the side veins (broad leaves)
  float rib = 0.25f;  // contrast of the midrib
};

struct Leaf {
  Vec2 base;
  float angle;      // direction from foot to tip, radians (0 = right, -π/2 = up)
  float length;     // pixels
  float width;      // half-width at the widest point, pixels
  float bend;       // sideways droop of the tip, as a fraction of the length
  float light;      // brightness factor from its place under the light
  float stalk = 0;  // the first part of the length that is a thin stalk, 0…1
};

// A pointed leaf; `haze` pushes it back into the water.
void paintLeaf(Canvas& canvas, const Water& water, const Leaf& leaf, const LeafLook& look,
               float haze);

struct StemLook {
  Color stem;
  LeafLook leaves;
  LeafLook crown;       // the youngest leaves at the top (red in many stem plants)
  float leafLength;     // pixels, at the bottom of the stem
  float leafWidth;      // pixels
  float spacing;        // pixels between leaf pairs along the stem
  float spread = 1.0f;  // angle of the leaves from the stem, radians
};

// A clump of `stems` stems rising from around `base` to about `height` pixels.
void paintStemClump(Canvas& canvas, const Water& water, const StemLook& look, Vec2 base,
                    float height, int stems, float width, unsigned seed, float haze);

// A rosette of broad sword leaves from one foot.
void paintSwordPlant(Canvas& canvas, const Water& water, const LeafLook& look, Vec2 base,
                     float size, int leaves, unsigned seed, float haze);

// Tall ribbon leaves that twist as they rise and sway.
void paintRibbons(Canvas& canvas, const Water& water, Color front, Color back, Vec2 base,
                  float height, int ribbons, float width, unsigned seed, float haze);

// A low mat of tiny leaves along the floor between `left` and `right`: its top rises and falls in
// soft mounds about `height` pixels above `bottomLine`, darker in its depths, bright on top.
void paintCarpet(Canvas& canvas, const Water& water, const LeafLook& look, float left, float right,
                 float bottomLine, float height, unsigned seed, float haze);

}  // namespace ximo::painter
