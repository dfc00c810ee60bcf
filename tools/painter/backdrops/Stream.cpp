// The mountain stream: clear greenish-blue water over a bed of rounded pebbles of many sizes and
// colours, two large boulders with eelgrass in their lee, a sunken branch, bright rippling
// light, and the far bank a dim shape through the water.
#include <cmath>
#include <vector>

#include "backdrops/BackdropPictures.h"
#include "backdrops/Hardscape.h"
#include "backdrops/Plants.h"
#include "backdrops/Substrate.h"
#include "backdrops/Water.h"
#include "common/Blur.h"
#include "common/CoarseField.h"
#include "common/Noise.h"

namespace ximo::painter {

namespace {

constexpr float W = backdropWidth, H = backdropHeight;

const Water water{.top = hex(0x86d2cc),
                  .middle = hex(0x42a0a4),
                  .bottom = hex(0x2a7078),
                  .light = hex(0xf4fff0),
                  .seed = 501};

const FloorLine floorLine{.y = 0.8f, .undulation = 0.03f, .seed = 502};

const std::vector<StoneLook> pebbles{
    {.color = hex(0x9a948a), .speckle = 0.18f, .gloss = 0.25f},
    {.color = hex(0x7a7c7e), .speckle = 0.2f, .gloss = 0.25f},
    {.color = hex(0xb49a78), .speckle = 0.15f, .gloss = 0.25f},
    {.color = hex(0x8a5a40), .speckle = 0.2f, .gloss = 0.25f},
    {.color = hex(0x5a6470), .speckle = 0.15f, .gloss = 0.3f},
    {.color = hex(0xd8d2c4), .speckle = 0.1f, .gloss = 0.3f, .veins = 0.3f},
    {.color = hex(0x4a4640), .speckle = 0.2f, .gloss = 0.3f},
    {.color = hex(0xa4a08e), .speckle = 0.25f, .gloss = 0.2f, .veins = 0.5f},
};

// The far bank: a dim slope of earth, stones and roots rising behind the bed, lowest in the
// middle.
void paintFarBank(Canvas& layer) {
  const Noise contour(503), texture(504), roots(505);
  std::vector<float> tops(layer.width());
  for (int x = 0; x < layer.width(); ++x) {
    const float side = std::fabs((x + 0.5f) / W - 0.5f) * 2;
    tops[x] = H * (0.62f - 0.16f * side * side + 0.05f * contour.fbm(x / 300.0f, 0.2f, 4));
  }
  const CoarseField shading(layer.width(), layer.height(), 4, [&](float x, float y) {
    return 0.8f + 0.3f * texture.fbm(x / 60, y / 30, 4);
  });
  layer.paintAll([&](float x, float y) {
    const float top = tops[static_cast<int>(x)];
    if (y < top - 2) return Paint{};
    const float depthIn = clamp01((y - top) / 200);
    Color c = mix(hex(0x5a6a3a), hex(0x3a3a2a), depthIn) * shading.at(x, y);
    // Dark hanging roots along the top of the bank.
    if (y - top < 140) {
      const float root = std::fabs(roots.fbm(x / 24, y / 160, 3));
      c = mix(c, hex(0x2a2418),
              0.6f * smoothstep(0.06f, 0.0f, root) * smoothstep(140, 10, y - top));
    }
    return Paint{water.haze(c, y / H, 0.74f), coverage(top - y, 3)};
  });
}

// Eelgrass in the lee of the boulders and a sunken branch lying across the bed.
void paintGrassAndBranch(Canvas& canvas) {
  paintRibbons(canvas, water, hex(0x6a9a3c), hex(0x3e6a2c), {300, 0.8f * H}, 0.36f * H, 12, 160,
               540, 0.3f);
  paintRibbons(canvas, water, hex(0x6a9a3c), hex(0x3e6a2c), {1430, 0.82f * H}, 0.3f * H, 10, 130,
               541, 0.28f);
  paintRibbons(canvas, water, hex(0x6a9a3c), hex(0x3e6a2c), {1950, 0.82f * H}, 0.42f * H, 12, 150,
               542, 0.3f);
}

void paintSunkenBranch(Canvas& canvas) {
  paintDriftwood(
      canvas, water,
      {{{{960, 0.9f * H}, {1080, 0.875f * H}, {1210, 0.86f * H}, {1330, 0.855f * H}}, 15},
       {{{1150, 0.866f * H}, {1200, 0.84f * H}, {1260, 0.825f * H}}, 7}},
      hex(0x7a7068), 543, 0.05f);
}

void paintBoulders(Canvas& canvas) {
  const StoneLook granite{.color = hex(0x8e8a7e),
                          .speckle = 0.3f,
                          .gloss = 0.1f,
                          .bump = 0.14f,
                          .veins = 0.12f,
                          .caustics = 0.08f,
                          .patch = hex(0x6a7a34),
                          .patchAmount = 0.55f};
  const StoneLook basalt{.color = hex(0x66625a),
                         .speckle = 0.25f,
                         .gloss = 0.12f,
                         .bump = 0.16f,
                         .caustics = 0.08f,
                         .patch = hex(0x5a6a30),
                         .patchAmount = 0.5f};
  paintStone(canvas, water, {520, 0.79f * H}, {300, 165}, -0.05f, granite, 510, 0.05f);
  paintStone(canvas, water, {1600, 0.83f * H}, {180, 100}, 0.07f, basalt, 511, 0.04f);
  paintStone(canvas, water, {1800, 0.865f * H}, {84, 50}, -0.1f, granite, 512, 0.03f);
}

// A few autumn leaves washed down and caught between the pebbles.
void paintFallenLeaves(Canvas& canvas) {
  Random random(530);
  const LeafLook autumn{.base = hex(0x8a4a1c), .tip = hex(0xc07a2a), .veins = 0.15f, .rib = 0.3f};
  for (int i = 0; i < 9; ++i) {
    const float x = random.uniform(60, W - 60), t = random.uniform(0.15f, 1.0f);
    const float y = mix(floorLine.at(x) * H + 20, H - 10, t);
    const float size = mix(18.0f, 46.0f, t);
    LeafLook look = autumn;
    look.base = autumn.base * random.uniform(0.75f, 1.2f);
    look.tip = autumn.tip * random.uniform(0.8f, 1.15f);
    paintLeaf(canvas, water,
              {{x, y},
               random.uniform(-0.5f, 0.5f) + (random.chance(0.5f) ? 0 : pi),
               size,
               size * 0.2f,
               random.uniform(-0.15f, 0.15f),
               0.9f,
               0.15f},
              look, 0.3f * (1 - t));
  }
}

}  // namespace

Canvas paintMountainStream() {
  Canvas canvas(backdropWidth, backdropHeight);
  paintWater(canvas, water);
  {
    Canvas far = backdropLayer();
    paintFarBank(far);
    blur(far, 4);
    canvas.composite(far);
  }
  paintLightShafts(canvas, water, 1.5f);
  const BedLook gravel{.kinds = pebbles,
                       .ground = hex(0x2a2822),
                       .sizeFar = 5,
                       .sizeNear = 20,
                       .flatness = 0.7f,
                       .haze = 0.75f};
  paintGravel(canvas, water, floorLine, gravel, 520);
  const BedLook bed{.kinds = pebbles,
                    .ground = hex(0x2a2822),
                    .sizeFar = 9,
                    .sizeNear = 46,
                    .flatness = 0.66f,
                    .haze = 0.6f,
                    .cover = 0.5f};
  paintStoneBed(canvas, water, floorLine, bed, 522, 0, 0.86f);
  paintFloorCaustics(canvas, water, floorLine, 0.2f, 521);
  paintGrassAndBranch(canvas);
  paintBoulders(canvas);
  paintSunkenBranch(canvas);
  paintStoneBed(canvas, water, floorLine, bed, 522, 0.86f, 2);
  paintFloorCaustics(canvas, water, floorLine, 0.12f, 523);
  paintFallenLeaves(canvas);
  return canvas;
}

}  // namespace ximo::painter
