// The coral reef: pale rippled sand, live rock built up at both sides, branching and brain
// corals, sea fans and anemones in warm colours against clear blue water, with the reef
// fading into the blue behind.
#include <cmath>

#include "backdrops/BackdropPictures.h"
#include "backdrops/Corals.h"
#include "backdrops/Substrate.h"
#include "backdrops/Water.h"
#include "common/Blur.h"
#include "common/Noise.h"

namespace ximo::painter {

namespace {

// Composes a reef picture from back to front: water, a blurred distant reef, light shafts, sand
// with caustics, two reef groups under a shared haze, and a sharp foreground. Only rock mounds are
// assembled here, from overlapping stones; corals, anemones and sponges come from painters that
// are given a foot, a size, a seed and a haze. Distant pieces are scattered by a seeded Random,
// while the two main groups are placed by hand. Feet are measured from the floor line that also
// shapes the sand, so most of the scene follows if that line moves.
constexpr float W = backdropWidth, H = backdropHeight;

const Water water{.top = hex(0x62c4ea),
                  .middle = hex(0x2280c2),
                  .bottom = hex(0x165a98),
                  .light = hex(0xeefcff),
                  .seed = 701};

const FloorLine floorLine{.y = 0.845f, .undulation = 0.014f, .seed = 702};

// Gives a pixel row. Negative offsets on it raise a coral onto the rock, positive ones bring it
// forward on the sand.
float floorAt(float x) {
  return floorLine.at(x) * H;
}

const StoneLook liveRock{
    .color = hex(0xc4ae98),
    .speckle = 0.3f,
    .gloss = 0.05f,
    .bump = 0.3f,
    .caustics = 0.14f,
    .patch = hex(0xc06aa8),
    .patchAmount = 0.7f,
    .pores = 0.25f,
    .crevices = 0.75f,
    .polyps = 0.9f,
    .polypColours = {hex(0x6ad08a), hex(0xf08a3a), hex(0x50c8c8), hex(0xe8e070)}};
// Used for the large right mound, so the two sides of the reef differ in rock, patch and polyp
// colours.
const StoneLook paleRock{.color = hex(0xd0c0a0),
                         .speckle = 0.3f,
                         .gloss = 0.05f,
                         .bump = 0.28f,
                         .caustics = 0.14f,
                         .patch = hex(0x9a6ab8),
                         .patchAmount = 0.55f,
                         .pores = 0.22f,
                         .crevices = 0.7f,
                         .polyps = 0.6f,
                         .polypColours = {hex(0x8ae070), hex(0xf06a8a), hex(0x60b0f0)}};

const CoralLook staghorn{.base = hex(0x9a7a5a), .tip = hex(0xe8d2a8)};
const CoralLook purpleBranches{.base = hex(0x6a3a8a), .tip = hex(0xc88ae0)};
const CoralLook yellowBranches{.base = hex(0xa88a30), .tip = hex(0xf0e070)};
const CoralLook pinkAnemone{.base = hex(0xd0507a), .tip = hex(0xffb0c8)};
const CoralLook orangeAnemone{.base = hex(0xe06a30), .tip = hex(0xffc070)};
const CoralLook greenTipAnemone{.base = hex(0xb05a50), .tip = hex(0xc8e070)};
const CoralLook fingerCoral{.base = hex(0x8a7a48), .tip = hex(0xd8c890)};

// A mound of live rock: several lumps stacked, widest at the bottom.
void paintRockMound(Canvas& canvas, Vec2 foot, float width, float height, const StoneLook& look,
                    unsigned seed, float haze) {
  Random random(seed);
  for (int i = 0; i < 9; ++i) {
    // Runs from 0 for the bottom lump to 1 for the top one, so lumps are painted upwards and each
    // may cover those below.
    const float t = i / 8.0f;
    // Sideways scatter halves towards the top: for a mound 560 wide it falls from 224 pixels
    // either way to 112, which gives the heap its taper.
    const Vec2 centre =
        foot + Vec2{random.uniform(-0.4f, 0.4f) * width * (1 - 0.5f * t),
                    -height * (0.2f + 0.6f * t) + random.uniform(-0.05f, 0.05f) * height};
    // Before tilting, the top lump can reach 0.8 + 0.05 + 0.24 * 1.15, about 1.13 times the
    // height, so leave some room above a mound.
    const Vec2 radii{width * mix(0.36f, 0.16f, t) * random.uniform(0.75f, 1.1f),
                     height * mix(0.32f, 0.24f, t) * random.uniform(0.8f, 1.15f)};
    // Copied for each lump because tint, shadow and merge change per stone while the caller's look
    // stays as it is.
    StoneLook lump = look;
    lump.color = look.color * random.uniform(0.85f, 1.1f);
    // The bottom lumps shade the sand; upper ones grow out of the rock below, their undersides
    // fading into it over a soft shade, so the mound reads as one craggy mass.
    lump.shadow = i < 2 ? 1.0f : 0.35f;
    lump.merge = i < 2 ? 0.0f : 0.85f;
    paintStone(canvas, water, centre, radii, random.uniform(-0.3f, 0.3f), lump,
               static_cast<unsigned>(random.next()), haze);
  }
}

void paintFarReef(Canvas& layer) {
  Random random(703);
  // Begins and ends 40 pixels outside the canvas so pieces are cut by the picture's edges rather
  // than stopping short of them.
  for (float x = -40; x < W + 40; x += random.uniform(110, 190)) {
    const float side = std::fabs(x / W - 0.5f) * 2;
    // Before the random factor, pieces are 0.14 H tall at the centre and 0.42 H at the edges; the
    // square keeps the open water in the middle wide.
    const float tall = H * mix(0.14f, 0.42f, side * side) * random.uniform(0.7f, 1.1f);
    const float foot = floorAt(x) + 4;
    const float pick = random.uniform();
    // Drawn before the kind is chosen. The branching and fan cases take one more draw each, so
    // changing a threshold below also reshuffles the pieces further right.
    const unsigned seed = static_cast<unsigned>(random.next());
    // The thresholds are cumulative: 30% mounds, 25% branching corals, 25% sea fans and the
    // remaining 20% brain corals.
    if (pick < 0.3f) {
      paintRockMound(layer, {x, foot}, tall * 1.4f, tall * 0.8f, liveRock, seed, 0.62f);
    } else if (pick < 0.55f) {
      paintBranchingCoral(layer, water, random.chance(0.5f) ? staghorn : purpleBranches, {x, foot},
                          tall * 0.42f, 4, seed, 0.62f);
    } else if (pick < 0.8f) {
      paintSeaFan(layer, water, hex(0x8a3a6a), {x, foot}, tall * 1.1f, random.uniform(-0.5f, 0.5f),
                  seed, 0.64f);
    } else {
      paintBrainCoral(layer, water, hex(0x9a9a6a), {x, foot}, tall * 0.9f, tall * 0.45f, seed,
                      0.62f);
    }
  }
}

void paintLeftReef(Canvas& layer) {
  // Painted before the mound so the rock hides its foot, and given more haze so it stands further
  // back.
  paintSeaFan(layer, water, hex(0xa8345a), {250, floorAt(250) - 60}, 380, -0.3f, 801, 0.105f);
  // Spans roughly x = -20 to 540. The corals at 180, 430 and 60 have feet 120 to 180 pixels above
  // the floor and rest on this rock, so moving or lowering it would leave them floating.
  paintRockMound(layer, {260, floorAt(260) + 34}, 560, 300, liveRock, 802, 0.04f);
  paintBranchingCoral(layer, water, staghorn, {180, floorAt(180) - 180}, 110, 5, 803, 0.042f);
  paintBranchingCoral(layer, water, purpleBranches, {430, floorAt(430) - 120}, 80, 5, 804, 0.035f);
  paintBrainCoral(layer, water, hex(0xb0a860), {560, floorAt(560) + 40}, 190, 110, 805, 0.028f);
  paintAnemone(layer, water, orangeAnemone, {330, floorAt(330) - 40}, 150, 806, 0.028f);
  paintBranchingCoral(layer, water, yellowBranches, {700, floorAt(700) + 30}, 60, 4, 807, 0.035f);
  paintTubeSponges(layer, water, hex(0xe07a2a), {640, floorAt(640) - 30}, 150, 5, 808, 0.03f);
  paintBranchingCoral(layer, water, fingerCoral, {60, floorAt(60) - 150}, 70, 3, 809, 0.03f);
  paintAnemone(layer, water, pinkAnemone, {820, floorAt(820) + 34}, 90, 810, 0.02f);
}

void paintRightReef(Canvas& layer) {
  paintSeaFan(layer, water, hex(0x7a3a9a), {1800, floorAt(1800) - 80}, 420, 0.35f, 901, 0.112f);
  // Carries the staghorn, brain coral and purple branches placed 150 to 200 pixels above the floor
  // below; they must be painted after it and moved along with it.
  paintRockMound(layer, {1780, floorAt(1780) + 36}, 640, 330, paleRock, 902, 0.042f);
  paintBranchingCoral(layer, water, staghorn, {1660, floorAt(1660) - 150}, 100, 5, 903, 0.035f);
  paintBrainCoral(layer, water, hex(0xc88a7a), {1930, floorAt(1930) - 150}, 180, 100, 904, 0.035f);
  paintAnemone(layer, water, pinkAnemone, {1520, floorAt(1520) + 20}, 170, 905, 0.021f);
  paintBranchingCoral(layer, water, purpleBranches, {1880, floorAt(1880) - 200}, 90, 5, 906,
                      0.042f);
  // A small separate outcrop, about x = 1050 to 1270, that serves as the seat of the green-tipped
  // anemone painted next.
  paintRockMound(layer, {1160, floorAt(1160) + 40}, 220, 100, liveRock, 907, 0.035f);
  paintAnemone(layer, water, greenTipAnemone, {1170, floorAt(1170) - 30}, 110, 908, 0.028f);
  paintTubeSponges(layer, water, hex(0x8a4ab0), {1400, floorAt(1400) + 30}, 170, 6, 910, 0.02f);
  paintBrainCoral(layer, water, hex(0xd8a050), {1290, floorAt(1290) + 44}, 150, 80, 911, 0.02f);
}

void paintFront(Canvas& canvas) {
  // The foot lies 30 pixels below the canvas, so the picture's lower edge crops the coral and it
  // seems close to the glass.
  paintBrainCoral(canvas, water, hex(0x8aa070), {90, H + 30}, 260, 150, 951, 0);
  paintBranchingCoral(canvas, water, yellowBranches, {1990, H + 10}, 110, 5, 952, 0);
  paintStarfish(canvas, water, hex(0xe8502a), {880, 0.955f * H}, 58, 0.3f, 954, 0);
  paintStarfish(canvas, water, hex(0x4a6ad8), {1340, 0.905f * H}, 26, 1.1f, 955, 0.08f);
  // Rubble and shells scattered on the sand.
  Random random(953);
  const StoneLook rubble{.color = hex(0xe4d8c0), .speckle = 0.2f, .gloss = 0.1f, .bump = 0.2f};
  for (int i = 0; i < 40; ++i) {
    // t is the stone's depth on the sand and drives row, size and haze together: at 0 it is about
    // 4 pixels and hazed by 0.3 near the floor line, at 1 about 14 pixels and clear at the bottom
    // edge.
    const float x = random.uniform(0, W), t = random.uniform();
    const float y = mix(floorAt(x) + 10, H, t);
    const float s = mix(4.0f, 14.0f, t) * random.uniform(0.6f, 1.3f);
    paintStone(canvas, water, {x, y}, {s, s * 0.55f}, random.uniform(-0.5f, 0.5f), rubble,
               static_cast<unsigned>(random.next()), 0.3f * (1 - t));
  }
}

}  // namespace

Canvas paintCoralReef() {
  Canvas canvas(backdropWidth, backdropHeight);
  paintWater(canvas, water);
  {
    // The layer keeps the blur off the water already painted on the canvas.
    Canvas far = backdropLayer();
    paintFarReef(far);
    blur(far, 3);
    canvas.composite(far);
  }
  paintLightShafts(canvas, water, 1.4f);
  // Follows the far reef, whose feet reach 4 pixels below the floor line, so the sand covers them
  // and no blurred bases show.
  paintSandFloor(canvas, water, floorLine, hex(0xe8dcc0), 704);
  // Painted between sand and reef so that the light pattern lies on the floor and the corals stand
  // over it.
  paintFloorCaustics(canvas, water, floorLine, 0.22f, 705);
  {
    Canvas middle = backdropLayer();
    paintLeftReef(middle);
    // Shares a layer with the left reef, so one haze pass treats both sides alike.
    paintRightReef(middle);
    // A little water between the reef and the front glass sets it back from the foreground.
    hazeLayer(middle, water, 0.07f);
    canvas.composite(middle);
  }
  // Goes on after the haze and directly onto the canvas, which keeps the nearest corals at full
  // contrast.
  paintFront(canvas);
  return canvas;
}

}  // namespace ximo::painter
