// The planted tank: dark fine gravel, a group of grey stones, layered plants — a hedge of stem
// plants and grass in the back, broad sword plants and red-crowned stems in the middle, a low
// carpet in front — under soft light from above.
#include "backdrops/BackdropPictures.h"
#include "backdrops/Hardscape.h"
#include "backdrops/Plants.h"
#include "backdrops/Substrate.h"
#include "backdrops/Water.h"
#include "common/Blur.h"
#include "common/Noise.h"

namespace ximo::painter {

namespace {

// Builds one finished tank picture by stacking painted groups from back to front on a single
// canvas. Distant plants and the middle planting are first drawn on layers of their own, so that
// blur and haze reach them without touching what already lies on the canvas; the foreground goes
// straight on at the end. Constants at the top act as a shared palette, and the same floor line
// shapes the gravel and sets the feet of the plants and stones standing on it. Fixed seeds drive
// the scatter, and the order of calls decides what covers what.
constexpr float W = backdropWidth, H = backdropHeight;

// Passed to each painter below, so everything hazes towards the same water; a second Water for one
// plant would make it fade to a different colour.
const Water water{.top = hex(0x74bcb4),
                  .middle = hex(0x357e7c),
                  .bottom = hex(0x1c4c4c),
                  .light = hex(0xeefadc),
                  .seed = 101};

// Designated initialisers must follow the field order of StemLook. Spread is not given here, so
// its default of 1 radian applies.
const StemLook greenStems{.stem = hex(0x4a7a30),
                          .leaves = {.base = hex(0x3a8030), .tip = hex(0x74b83c)},
                          .crown = {.base = hex(0x8ccc4c), .tip = hex(0xbce872)},
                          .leafLength = 28,
                          .leafWidth = 5,
                          .spacing = 16};
const StemLook redStems{.stem = hex(0x8a4a30),
                        .leaves = {.base = hex(0x76702c), .tip = hex(0xb86434)},
                        .crown = {.base = hex(0xc83a2a), .tip = hex(0xf46a48)},
                        .leafLength = 22,
                        .leafWidth = 4,
                        .spacing = 11,
                        .spread = 0.75f};
const StemLook roundStems{.stem = hex(0x3c6a2a),
                          .leaves = {.base = hex(0x2c7032), .tip = hex(0x58a446)},
                          .crown = {.base = hex(0x70b050), .tip = hex(0x9ad062)},
                          .leafLength = 25,
                          .leafWidth = 6.5f,
                          .spacing = 11,
                          .spread = 1.05f};
const StemLook limeStems{.stem = hex(0x5a8a30),
                         .leaves = {.base = hex(0x5a9a2c), .tip = hex(0xa0d448)},
                         .crown = {.base = hex(0xb0e050), .tip = hex(0xd8f080)},
                         .leafLength = 16,
                         .leafWidth = 2.6f,
                         .spacing = 7,
                         .spread = 0.9f};
const LeafLook swordLeaves{
    .base = hex(0x2c6c2c), .tip = hex(0x64a43c), .veins = 0.14f, .rib = 0.35f};
const LeafLook cryptLeaves{.base = hex(0x4a5a26), .tip = hex(0x7a7a34), .veins = 0.1f, .rib = 0.3f};
// Veins stay at 0, which makes paintLeaf skip its vein step; carpet leaves are only a few pixels
// long.
const LeafLook carpetLeaves{.base = hex(0x4a9630), .tip = hex(0x9ad85a), .rib = 0.1f};
const RockLook seiryu{
    .color = hex(0x8e938e), .dark = hex(0x363a38), .strata = 0.35f, .roughness = 0.3f};

const FloorLine floorLine{.y = 0.835f, .undulation = 0.016f, .seed = 102};

// Turns the floor line's fraction of the height into a pixel row. Rows grow downwards, so adding
// to the result moves a foot lower, nearer the viewer.
float floorAt(float x) {
  return floorLine.at(x) * H;
}

// A hazy hedge of stem plants across the back: tall at the sides, low in the middle so the open
// water stays calm; grass in the back corners.
void paintFarPlants(Canvas& layer) {
  // The grass goes first so the hedge stems painted after it overlap its feet.
  paintRibbons(layer, water, hex(0x4e8e3c), hex(0x2e6a2c), {150, floorAt(150)}, 0.78f * H, 18, 260,
               201, 0.62f);
  paintRibbons(layer, water, hex(0x4e8e3c), hex(0x2e6a2c), {1910, floorAt(1910)}, 0.8f * H, 16, 240,
               202, 0.62f);
  Random random(203);
  const StemLook* looks[] = {&greenStems, &roundStems, &limeStems, &greenStems, &redStems};
  for (float x = 40; x < W; x += random.uniform(80, 130)) {
    const float side = std::fabs(x / W - 0.5f) * 2;  // 0 in the middle, 1 at the sides
    // Squaring `side` keeps the gap in the middle wide: the height before the random factor is
    // 0.16 H at the centre, 0.27 H halfway out and 0.6 H at the edge.
    const float height = H * mix(0.16f, 0.6f, side * side) * random.uniform(0.75f, 1.1f);
    // The red stems are the fifth entry, so the bound of 4 keeps them out of the middle. Green
    // stems stand in the list twice to be picked more often; a new look needs both bounds
    // adjusted.
    const StemLook& look = *looks[random.below(side > 0.6f ? 5 : 4)];
    paintStemClump(layer, water, look, {x, floorAt(x) - 6}, height, 9, 90,
                   static_cast<unsigned>(random.next()), 0.6f);
  }
}

// A piece of driftwood rising from behind the sword plant towards the upper left.
void paintWood(Canvas& layer) {
  // Side branches look attached because they start on or near the trunk: the third path begins at
  // the trunk's own point {470, 0.58 H}. Moving a trunk point means moving the branches that leave
  // it.
  paintDriftwood(
      layer, water,
      {{{{660, floorAt(660) + 34},
         {580, 0.72f * H},
         {470, 0.58f * H},
         {350, 0.45f * H},
         {240, 0.35f * H}},
        44},
       {{{540, 0.68f * H}, {440, 0.66f * H}, {340, 0.62f * H}, {250, 0.62f * H}}, 20},
       {{{470, 0.58f * H}, {455, 0.5f * H}, {420, 0.43f * H}, {400, 0.37f * H}}, 17},
       {{{360, 0.46f * H}, {300, 0.48f * H}, {210, 0.52f * H}}, 13},
       {{{690, floorAt(690) + 36}, {790, 0.79f * H}, {880, 0.755f * H}}, 22},
       // Roots spreading into the gravel.
       {{{660, floorAt(660) + 30}, {600, floorAt(600) + 44}, {540, floorAt(540) + 52}}, 16},
       {{{670, floorAt(670) + 34}, {720, floorAt(720) + 52}, {770, floorAt(770) + 58}}, 14}},
      hex(0x4e4034), 320, 0.08f);
}

void paintMiddle(Canvas& layer) {
  paintWood(layer);
  paintStemClump(layer, water, greenStems, {1850, floorAt(1850) + 20}, 0.6f * H, 22, 200, 302,
                 0.138f);
  paintStemClump(layer, water, redStems, {1640, floorAt(1640) + 24}, 0.46f * H, 20, 160, 301,
                 0.11f);
  paintStemClump(layer, water, limeStems, {1500, floorAt(1500) + 26}, 0.26f * H, 16, 120, 307,
                 0.099f);
  paintStemClump(layer, water, roundStems, {210, floorAt(210) + 20}, 0.52f * H, 20, 190, 303,
                 0.138f);
  paintStemClump(layer, water, redStems, {80, floorAt(80) + 22}, 0.36f * H, 14, 130, 304, 0.121f);
  paintSwordPlant(layer, water, swordLeaves, {430, floorAt(430) + 40}, 280, 13, 305, 0.088f);
  // The stone group, slightly left of centre, with crypts at its feet.
  paintRock(layer, water, {760, floorAt(760) + 44}, 250, 170, seiryu, 310, 0.066f);
  // Overlaps the first stone: that one ends near x = 885 and this one starts near 855, so it must
  // be painted second to stand in front.
  paintRock(layer, water, {930, floorAt(930) + 50}, 150, 96, seiryu, 311, 0.055f);
  paintRock(layer, water, {1080, floorAt(1080) + 56}, 90, 52, seiryu, 312, 0.044f);
  paintSwordPlant(layer, water, cryptLeaves, {620, floorAt(620) + 56}, 90, 9, 313, 0.055f);
  paintSwordPlant(layer, water, cryptLeaves, {1010, floorAt(1010) + 60}, 70, 8, 314, 0.044f);
  paintSwordPlant(layer, water, swordLeaves, {1330, floorAt(1330) + 52}, 190, 10, 306, 0.077f);
}

void paintFront(Canvas& canvas) {
  // Starts outside the canvas so leaves cross the picture's edge instead of ending there; the
  // bottom line below H hides the mat's base.
  paintCarpet(canvas, water, carpetLeaves, -20, 1010, H + 14, 96, 401, 0.04f);
  paintCarpet(canvas, water, carpetLeaves, 1250, W + 20, H + 12, 84, 402, 0.04f);
  const RockLook pebble{.color = hex(0x7e807a), .dark = hex(0x343630), .strata = 0.2f};
  // Sits at x = 1130, the middle of the gap between the two carpets, which runs from 1010 to 1250.
  paintRock(canvas, water, {1130, H - 8}, 80, 40, pebble, 410, 0);
  paintSwordPlant(canvas, water, swordLeaves, {30, H + 20}, 230, 10, 412, 0);
}

}  // namespace

Canvas paintPlantedTank() {
  Canvas canvas(backdropWidth, backdropHeight);
  paintWater(canvas, water);
  {
    // A separate layer is needed because blurring the canvas itself would also smear the water.
    Canvas far = backdropLayer();
    paintFarPlants(far);
    blur(far, 2.5f);
    canvas.composite(far);
  }
  // Comes after the far plants and before the gravel, so the shafts cross the hedge but not the
  // floor or the nearer planting.
  paintLightShafts(canvas, water, 1.3f);
  const BedLook gravel{.kinds = {{.color = hex(0x46403a), .speckle = 0.2f, .gloss = 0.12f},
                                 {.color = hex(0x302d2a), .speckle = 0.15f, .gloss = 0.15f},
                                 {.color = hex(0x5a5046), .speckle = 0.2f, .gloss = 0.1f},
                                 {.color = hex(0x766a5c), .speckle = 0.25f, .gloss = 0.1f},
                                 {.color = hex(0x3a3630), .speckle = 0.2f, .gloss = 0.12f}},
                       .ground = hex(0x141210),
                       .sizeFar = 4.0f,
                       .sizeNear = 14.0f,
                       .flatness = 0.72f,
                       .haze = 0.45f};
  paintGravel(canvas, water, floorLine, gravel, 103);
  // Coarser pebbles strewn through the fine gravel, a few times its grain.
  BedLook pebbles = gravel;
  // Against the gravel's 4 and 14, these sizes are 1.5 times as large at the far end and about 1.4
  // times at the near end; the colours are inherited from the copy.
  pebbles.sizeFar = 6;
  pebbles.sizeNear = 19;
  pebbles.cover = 0.14f;
  paintStoneBed(canvas, water, floorLine, pebbles, 105);
  // Must follow both stone passes, or the pebbles would cover the light pattern, and precede the
  // planting, which should not carry it.
  paintFloorCaustics(canvas, water, floorLine, 0.07f, 104);
  {
    Canvas middle = backdropLayer();
    paintMiddle(middle);
    // A little water between the planting and the front glass sets it back from the foreground.
    hazeLayer(middle, water, 0.07f);
    canvas.composite(middle);
  }
  paintFront(canvas);
  return canvas;
}

}  // namespace ximo::painter
