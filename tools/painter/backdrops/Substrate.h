// The tank floor: single rounded stones, beds of gravel or pebbles laid back to front in
// perspective, and rippled sand.
#pragma once

#include <vector>

#include "backdrops/Water.h"
#include "common/Canvas.h"

namespace ximo::painter {

struct StoneLook {
  Color color;
  float speckle = 0.1f;  // contrast of the mineral grain
  float gloss = 0.2f;    // strength of the wet highlight
  float bump = 0.08f;    // how far the outline departs from an ellipse
  float veins = 0;       // light quartz veins, 0…1
  float caustics = 0;    // strength of the rippling light on its lit side
  Color patch{};         // growth (algae, coralline crust) in patches, more on the upper side
  float patchAmount = 0;
  float pores = 0;     // dark pits of porous rock, 0…1
  float shadow = 1;    // strength of the contact shadow it casts below itself
  float merge = 0;     // how far its underside fades into what lies below it, 0…1
  float crevices = 0;  // a network of dark cracks and hollows, 0…1
  float polyps = 0;    // share of the grown-over surface dotted with small polyps, 0…1
  std::vector<Color> polypColours{};
};

// A stone lit from above with its soft contact shadow. `haze` pushes it back into the water.
void paintStone(Canvas& canvas, const Water& water, Vec2 centre, Vec2 radii, float angle,
                const StoneLook& look, unsigned seed, float haze);

// The far edge of the floor at a column (fraction of the height).
struct FloorLine {
  float y;           // mean height
  float undulation;  // amplitude of its slow rise and fall
  unsigned seed;
  float at(float x) const;  // x in pixels
};

struct BedLook {
  std::vector<StoneLook> kinds;  // picked at random per stone
  Color ground;                  // the colour between the stones
  float sizeFar, sizeNear;       // stone radius at the far edge and at the front, pixels
  float flatness = 0.62f;        // height / width of a stone seen from the front
  float haze = 0.4f;             // haze at the far edge
  float cover = 1;               // share of the places in the bed that get a stone
};

// Separate stones laid row by row from the back; for beds of larger stones. Only stones whose
// centre lies between `from` and `to` (fractions of the height) are painted, so that something
// can stand in the bed and the rows in front of it still overlap it; the layout is the same for
// every range.
void paintStoneBed(Canvas& canvas, const Water& water, const FloorLine& line, const BedLook& look,
                   unsigned seed, float from = 0, float to = 2);

// Densely packed fine gravel as one cellular texture (each cell one grain), growing coarser
// towards the front; for beds of many small stones.
void paintGravel(Canvas& canvas, const Water& water, const FloorLine& line, const BedLook& look,
                 unsigned seed);

// Pale sand with wind-like ripples, grain and caustic light.
void paintSandFloor(Canvas& canvas, const Water& water, const FloorLine& line, Color sand,
                    unsigned seed);

// Caustic light laid over the floor below the line (and over whatever stands on it).
void paintFloorCaustics(Canvas& canvas, const Water& water, const FloorLine& line, float strength,
                        unsigned seed);

}  // namespace ximo::painter
