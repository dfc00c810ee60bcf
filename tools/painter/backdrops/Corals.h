// Reef life: branching corals, brain corals, sea fans and anemones.
#pragma once

#include "backdrops/Water.h"
#include "common/Canvas.h"

namespace ximo::painter {

struct CoralLook {
  Color base, tip;  // colour at the foot and at the branch tips
};

// A branching colony rising from `foot`; `size` is the length of the first branch in pixels.
void paintBranchingCoral(Canvas& canvas, const Water& water, const CoralLook& look, Vec2 foot,
                         float size, int levels, unsigned seed, float haze);

// A dome of brain coral sitting on the floor at `foot`, `width` × `height` pixels, with its
// winding grooves.
void paintBrainCoral(Canvas& canvas, const Water& water, Color color, Vec2 foot, float width,
                     float height, unsigned seed, float haze);

// A sea fan: a flat lace of fine branches spread like a hand from one stem.
void paintSeaFan(Canvas& canvas, const Water& water, Color color, Vec2 foot, float size, float lean,
                 unsigned seed, float haze);

// A cluster of upright tube sponges with open, darker mouths.
void paintTubeSponges(Canvas& canvas, const Water& water, Color color, Vec2 foot, float size,
                      int tubes, unsigned seed, float haze);

// A starfish lying on the sand, seen from above and in front: five arms with knobbly skin.
void paintStarfish(Canvas& canvas, const Water& water, Color color, Vec2 centre, float radius,
                   float turn, unsigned seed, float haze);

// An anemone: a short column crowned with many swaying tentacles with round tips.
void paintAnemone(Canvas& canvas, const Water& water, const CoralLook& look, Vec2 foot, float size,
                  unsigned seed, float haze);

}  // namespace ximo::painter
