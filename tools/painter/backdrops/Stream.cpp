// The mountain stream: clear greenish-blue water over a bed of rounded pebbles of many sizes and
// colours, two large boulders with eelgrass in their lee, a sunken branch, bright rippling
// light, the far bank a dim slope rising towards the surface at the sides, and the near banks'
// turf, roots and trailing grass hanging into the upper water.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backdrops/BackdropPictures.h"
#include "backdrops/Hardscape.h"
#include "backdrops/Plants.h"
#include "backdrops/Substrate.h"
#include "backdrops/Water.h"
#include "common/Blur.h"
#include "common/CoarseField.h"
#include "common/Noise.h"
#include "common/Shapes.h"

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

// Stones set into the far bank on a jittered grid of cells (about half of them hold one), each
// an ellipse lit from above and the left, casting a shadow on the earth below it.
struct BankStone {
  float cover = 0;   // 0…1, how much of the pixel the stone covers
  Color colour{};    // the lit stone
  float shadow = 0;  // 0…1, the stone's shadow on the earth
};

BankStone bankStoneAt(Vec2 p) {
  constexpr Vec2 cell{92, 46};
  const float gx = std::floor(p.x / cell.x), gy = std::floor(p.y / cell.y);
  BankStone out;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto i = static_cast<std::uint32_t>(static_cast<int>(gx) + dx + 1024);
      const auto j = static_cast<std::uint32_t>(static_cast<int>(gy) + dy + 1024);
      if (hash01(i, j, 506) > 0.7f) continue;
      const Vec2 centre{(gx + dx + 0.2f + 0.6f * hash01(i, j, 507)) * cell.x,
                        (gy + dy + 0.3f + 0.5f * hash01(i, j, 508)) * cell.y};
      const float rx = 18 + 34 * hash01(i, j, 509);
      const Vec2 radii{rx, rx * (0.5f + 0.2f * hash01(i, j, 510))};
      const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
      const float r = length(q);
      const Vec2 below{(p.x - centre.x - 6) / (radii.x * 1.1f),
                       (p.y - centre.y - radii.y * 0.45f) / (radii.y * 1.05f)};
      out.shadow = std::max(out.shadow, smoothstep(1.0f, 0.55f, length(below)));
      // Half sunk into the earth: its top is cut by the soil banked up behind it.
      const float buried = (q.y + 0.55f + 0.25f * hash01(i, j, 512)) * radii.y;
      const float cover = clamp01(std::min((1 - r) * radii.y * 0.8f, buried));
      if (cover <= out.cover) continue;
      const float bulge = std::sqrt(std::max(0.0f, 1 - r * r));
      const float lit = clamp01(0.4f + 0.3f * bulge - 0.45f * q.y - 0.15f * q.x);
      const Color stone =
          mix(hex(0x6e6a5e), hex(0x4c5254), hash01(i, j, 511)) * (0.7f + 0.35f * hash01(i, j, 513));
      out.cover = cover;
      out.colour = stone * (0.45f + 0.75f * lit);
    }
  }
  return out;
}

// The far bank: a slope of earth and stones rising behind the bed, lowest in the middle, with
// roots hanging from its grassy lip and the lip's shadow beneath it. It is further away at the
// top than at its foot, so the haze thins downwards.
void paintFarBank(Canvas& layer) {
  const Noise contour(503), texture(504), roots(505);
  std::vector<float> tops(layer.width());
  for (int x = 0; x < layer.width(); ++x) {
    const float side = std::fabs((x + 0.5f) / W - 0.5f) * 2;
    tops[x] = H * (0.6f - 0.3f * std::pow(side, 1.6f) + 0.05f * contour.fbm(x / 300.0f, 0.2f, 4));
  }
  const CoarseField shading(layer.width(), layer.height(), 4, [&](float x, float y) {
    return 0.8f + 0.3f * texture.fbm(x / 60, y / 30, 4);
  });
  layer.paintAll([&](float x, float y) {
    const float top = tops[static_cast<int>(x)];
    if (y < top - 2) return Paint{};
    const float below = y - top;
    const float depthIn = clamp01(below / 200);
    Color c = mix(hex(0x5a6a3a), hex(0x3a3a2a), depthIn) * shading.at(x, y);
    // The lip catches the light; under it the overhang throws a band of shade.
    c = c * (1 + 0.35f * smoothstep(10, 0, below) -
             0.4f * smoothstep(8, 26, below) * smoothstep(90, 40, below));
    if (below > 18) {
      const BankStone stone = bankStoneAt({x, y});
      c = c * (1 - 0.45f * stone.shadow);
      c = mix(c, stone.colour * shading.at(x, y), stone.cover * smoothstep(18, 40, below));
    }
    // Dark hanging roots along the top of the bank.
    if (below < 140) {
      const float root = std::fabs(roots.fbm(x / 24, y / 160, 3));
      c = mix(c, hex(0x2a2418), 0.6f * smoothstep(0.06f, 0.0f, root) * smoothstep(140, 10, below));
    }
    return Paint{water.haze(c, y / H, mix(0.72f, 0.55f, depthIn)), coverage(top - y, 3)};
  });
}

// How much of the near bank overhangs the water at a column: 1 in the corners, 0 in the middle.
float overhangAt(float x) {
  return smoothstep(0.36f, 0.04f, x / W) + smoothstep(0.64f, 0.96f, x / W);
}

// The near banks seen from under the water: the undercut turf at the surface in both corners,
// with roots and trailing grass hanging from it into the upper water, drifting downstream.
void paintOverhang(Canvas& layer) {
  const Noise lip(550), earth(551);
  std::vector<float> bottoms(layer.width());
  for (int x = 0; x < layer.width(); ++x) {
    const float reach = overhangAt(x + 0.5f);
    bottoms[x] = H * (0.07f + 0.15f * reach + 0.045f * reach * lip.fbm(x / 70.0f, 0.3f, 4));
  }
  layer.paint(Box{0, 0, layer.width(), static_cast<int>(0.3f * H)}, [&](float x, float y) {
    const float bottom = bottoms[static_cast<int>(x)];
    if (y > bottom + 2) return Paint{};
    const float up = clamp01((bottom - y) / 60);
    Color c = mix(hex(0x4a4228), hex(0x2a2418), up) * (0.8f + 0.3f * earth.fbm(x / 40, y / 20, 4));
    c = c * (1 + 0.4f * smoothstep(6, 0, bottom - y));  // the underside catches the water's light
    return Paint{water.haze(c, y / H, 0.3f), coverage(y - bottom, 2)};
  });
  Random random(552);
  for (int i = 0; i < 130; ++i) {
    float x = random.uniform(0, W);
    if (random.uniform() > overhangAt(x)) continue;
    const bool grass = random.chance(0.45f);
    const float top = bottoms[static_cast<int>(x)] - 4;
    const float length = random.uniform(0.3f, 1.0f) * (grass ? 300 : 240) * overhangAt(x);
    const float drift = random.uniform(0.15f, 0.45f) * length;  // downstream, to the right
    std::vector<Vec2> path;
    for (int k = 0; k <= 5; ++k) {
      const float t = k / 5.0f;
      path.push_back({x + drift * t * t + 10 * std::sin(t * 5 + i), top + length * t});
    }
    const float radius = grass ? random.uniform(1.6f, 2.6f) : random.uniform(2.5f, 6.5f);
    const Color colour = grass ? mix(hex(0x5a7a34), hex(0x86a04a), random.uniform())
                               : mix(hex(0x3a2e20), hex(0x5a4a34), random.uniform());
    const float haze = random.uniform(0.25f, 0.5f);
    fillStroke(layer, taperedStroke(path, radius, radius * 0.3f, 10),
               [&](Vec2 p, const StrokeHit& hit) {
                 const float lit = 0.7f + 0.4f * std::max(0.0f, -hit.across);
                 return Paint{water.haze(colour * lit, p.y / H, haze), 1.0f};
               });
  }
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
  {
    Canvas overhang = backdropLayer();
    paintOverhang(overhang);
    blur(overhang, 1.5f);
    canvas.composite(overhang);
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
