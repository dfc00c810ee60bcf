// Stones, stone beds, sand and floor light.
#include "backdrops/Substrate.h"

#include <cmath>
#include <cstdint>

#include "common/CoarseField.h"
#include "common/Noise.h"

namespace ximo::painter {

namespace {

// Light from above, a little from the left and towards the viewer.
const Vec2 lightXY{-0.32f, -0.78f};
constexpr float lightZ = 0.54f;

// A tight wet highlight: diffuse to the 14th power.
float highlight(float diffuse) {
  const float d2 = diffuse * diffuse, d4 = d2 * d2, d8 = d4 * d4;
  return d8 * d4 * d2;
}

// Polyps grow in colonies: patches of rock, their edges set by a smooth noise field, where
// small polyps of one colour crowd on a jittered grid of 7-pixel cells over a thin mat of
// their tissue. How much of the pixel a polyp covers, how far out from its mouth the pixel lies
// (0 centre … 1 rim), how strongly the mat shows (0…1) and which colour the colony takes.
struct Polyp {
  float cover = 0, ring = 0, mat = 0;
  std::uint32_t kind = 0;
};

Polyp polypAt(Vec2 p, unsigned seed, float density) {
  constexpr float cell = 7;
  const Noise colonies(seed + 20);
  auto colonyAt = [&](Vec2 q) {
    return density * smoothstep(0.02f, 0.22f, colonies.fbm(q.x / 85, q.y / 65, 3));
  };
  Polyp out;
  out.mat = colonyAt(p);
  // One colour per colony: the region of a coarse grid, its borders bent by the noise.
  const float warp = 40 * colonies(p.x / 130, p.y / 130 + 7);
  out.kind = hash(static_cast<std::uint32_t>(std::floor((p.x + warp) / 150) + 4096),
                  static_cast<std::uint32_t>(std::floor((p.y - warp) / 110) + 4096), seed + 25);
  if (out.mat <= 0) return out;
  const float gx = std::floor(p.x / cell), gy = std::floor(p.y / cell);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto i = static_cast<std::uint32_t>(static_cast<int>(gx) + dx + 4096);
      const auto j = static_cast<std::uint32_t>(static_cast<int>(gy) + dy + 4096);
      const Vec2 centre{(gx + dx + 0.25f + 0.5f * hash01(i, j, seed + 22)) * cell,
                        (gy + dy + 0.25f + 0.5f * hash01(i, j, seed + 23)) * cell};
      if (hash01(i, j, seed + 21) > 2.2f * colonyAt(centre) - 0.2f) continue;
      const float radius = 2.4f + 1.1f * hash01(i, j, seed + 24);
      const float r = length(p - centre);
      const float cover = smoothstep(radius + 0.7f, radius - 0.5f, r);
      if (cover > out.cover) {
        out.cover = cover;
        out.ring = r / radius;
      }
    }
  }
  return out;
}

}  // namespace

void paintStone(Canvas& canvas, const Water& water, Vec2 centre, Vec2 radii, float angle,
                const StoneLook& look, unsigned seed, float haze) {
  const Noise outline(seed), grain(seed + 1), veins(seed + 2), patches(seed + 4), pits(seed + 5),
      cracks(seed + 6);
  const float h = static_cast<float>(canvas.height());
  const float fy = centre.y / h;
  const Color shadowColor = water.haze(hex(0x050806), fy, haze);
  // Contact shadow under the stone (the smallest stones sit in the ground's own shade).
  const Vec2 shadowCentre = centre + Vec2{0.1f * radii.x, 0.55f * radii.y};
  const Vec2 shadowRadii{radii.x * 1.25f, radii.y * 0.7f};
  if (std::max(radii.x, radii.y) > 4 && look.shadow > 0)
    canvas.paint(
        boxAround(shadowCentre.x - shadowRadii.x, shadowCentre.y - shadowRadii.y,
                  shadowCentre.x + shadowRadii.x, shadowCentre.y + shadowRadii.y),
        [&](float x, float y) {
          const Vec2 q{(x - shadowCentre.x) / shadowRadii.x, (y - shadowCentre.y) / shadowRadii.y};
          const float r2 = dot(q, q);
          return Paint{shadowColor,
                       look.shadow * 0.45f * (1 - haze) * std::exp(-3 * r2) * (r2 < 1)};
        });
  const float minRadius = std::min(radii.x, radii.y);
  // Grain and an uneven outline do not show on the smallest stones, nor surface detail on stones
  // far back in the haze; they skip that noise.
  const bool detailed = std::max(radii.x, radii.y) > 5;
  const bool close = detailed && haze < 0.5f;
  // The rotated ellipse's extent, with room for the bumps.
  const float c = std::cos(angle), s = std::sin(angle);
  const float grow = 1 + look.bump;
  const float halfWidth = std::hypot(radii.x * c, radii.y * s) * grow + 2;
  const float halfHeight = std::hypot(radii.x * s, radii.y * c) * grow + 2;
  const Box box = canvas.clip(boxAround(centre.x - halfWidth, centre.y - halfHeight,
                                        centre.x + halfWidth, centre.y + halfHeight));
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  // The slowly varying parts of the surface (growth patches, pits, rippling light) are sampled
  // on a coarse grid over big stones.
  const int step = minRadius > 30 ? 3 : 1;
  const bool growing = look.patchAmount > 0, porousRock = close && look.pores > 0;
  const bool lit = close && look.caustics > 0;
  const CoarseField growth(growing ? box : Box{}, step,
                           [&](float x, float y) { return patches.fbm(x / 45, y / 45, 3); });
  const CoarseField porous(porousRock ? box : Box{}, step > 1 ? 2 : 1,
                           [&](float x, float y) { return pits.fbm(x / 9, y / 9, 2); });
  const CoarseField light(lit ? box : Box{}, step, [&](float x, float y) {
    return caustics({x, y}, seed + 3, 30 + 0.25f * minRadius, 1.2f);
  });
  canvas.paint(box, [&](float x, float y) {
    const Vec2 local = rotate(Vec2{x, y} - centre, -angle);
    const Vec2 q{local.x / radii.x, local.y / radii.y};
    const float r = length(q);
    if (r > 1 + look.bump + 2 / minRadius) return Paint{};
    float edge = 1;
    if (detailed && look.bump > 0 && r > 0)
      edge += look.bump * outline(q.x / r * 1.3f, q.y / r * 1.3f);
    const float d = (r - edge) * minRadius;
    if (d > 1) return Paint{};
    // Dome normal in the stone's frame, turned back to the picture's.
    const float rn = std::min(r / edge, 1.0f);
    const Vec2 nxy = rotate(q * (1 / std::max(edge, 0.01f)), angle);
    const float nz = std::sqrt(std::max(0.0f, 1 - rn * rn));
    const float diffuse = std::max(0.0f, nxy.x * lightXY.x + nxy.y * lightXY.y + nz * lightZ);
    Color c = look.color;
    const float speck = close ? grain.fbm(x / 2.5f, y / 2.5f, minRadius > 16 ? 2 : 1) : 0.0f;
    c = c * (1 + look.speckle * speck);
    if (close && look.veins > 0) {
      const float v = std::fabs(veins.fbm(local.x / 30, local.y / 30, 3));
      c = mix(c, hex(0xe8e4dc), look.veins * smoothstep(0.06f, 0.0f, v));
    }
    if (growing) {
      const float upper = smoothstep(0.3f, -0.6f, nxy.y);
      const float m = smoothstep(-0.1f, 0.35f, growth.at(x, y) + 0.35f * upper - 0.2f);
      c = mix(c, look.patch * (0.9f + 0.3f * speck), look.patchAmount * m);
    }
    if (porousRock) c = c * (1 - look.pores * smoothstep(0.25f, 0.55f, porous.at(x, y)));
    if (close && look.crevices > 0) {
      // Hollows and pockets where a squashed noise field rises over a threshold: dark inside,
      // darkest under their overhanging upper edge, with the lip above catching the light.
      const float pocket = cracks.fbm(local.x / 55, local.y / 30, 2);
      const float above = cracks.fbm(local.x / 55, (local.y + 6) / 30, 2);
      const float depth = smoothstep(0.3f, 0.5f, pocket) * look.crevices;
      const float overhang = smoothstep(0.3f, 0.5f, above);
      c = c * (1 + 0.35f * look.crevices * smoothstep(0.2f, 0.3f, pocket) * (1 - depth) *
                       (1 - overhang));
      c = mix(c, look.color * mix(0.3f, 0.1f, overhang), depth);
    }
    if (close && look.polyps > 0 && !look.polypColours.empty()) {
      const Polyp polyp = polypAt({x, y}, seed, look.polyps * smoothstep(-0.3f, 0.2f, -nxy.y));
      const Color tissue = look.polypColours[polyp.kind % look.polypColours.size()];
      c = mix(c, tissue * 0.5f, 0.8f * polyp.mat);
      // Each polyp: a dark mouth, a bright ring of tentacles round it.
      const Color colour = tissue * (0.8f + 0.45f * smoothstep(0.0f, 0.45f, polyp.ring) -
                                     0.3f * smoothstep(0.75f, 1.0f, polyp.ring));
      c = mix(c, colour, polyp.cover);
    }
    // Water scatters plenty of light into the shaded side.
    c = c * (0.42f + 0.72f * diffuse);
    if (lit) c = c + water.light * (look.caustics * diffuse * light.at(x, y));
    // Wet highlight and the dark underside that touches the ground.
    c = c + Color{1, 1, 1} * (look.gloss * highlight(diffuse));
    c = c * (1 - 0.25f * smoothstep(0.2f, 1.0f, nxy.y) * (1 - nz));
    // A stone grown onto the one below it shows no outline there: its underside fades into it.
    const float merged = 1 - look.merge * smoothstep(0.1f, 0.9f, nxy.y);
    return Paint{water.haze(c, y / h, haze), coverage(d, 1.2f) * merged};
  });
}

float FloorLine::at(float x) const {
  const Noise noise(seed);
  return y + undulation * noise.fbm(x / 520, 0.5f, 3);
}

namespace {

// The floor line's height in pixels for every column of the canvas.
std::vector<float> columnTops(const FloorLine& line, const Canvas& canvas) {
  std::vector<float> tops(canvas.width());
  for (int x = 0; x < canvas.width(); ++x) tops[x] = line.at(x + 0.5f) * canvas.height();
  return tops;
}

}  // namespace

void paintStoneBed(Canvas& canvas, const Water& water, const FloorLine& line, const BedLook& look,
                   unsigned seed, float from, float to) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  const Noise groundNoise(seed + 11);
  const CoarseField ground(canvas.width(), canvas.height(), 3, [&](float x, float y) {
    return 0.85f + 0.2f * groundNoise.fbm(x / 40, y / 14, 3);
  });
  const std::vector<float> tops = columnTops(line, canvas);
  // The ground between the stones, darkening into the gaps towards the front.
  if (from <= 0 && look.cover >= 1)
    canvas.paintAll([&](float x, float y) {
      const float top = tops[static_cast<int>(x)];
      if (y < top - 2) return Paint{};
      const float t = clamp01((y - top) / (h - top));
      const Color c = look.ground * ground.at(x, y);
      return Paint{water.haze(c, y / h, look.haze * (1 - t)), coverage(top - y, 2.0f)};
    });
  Random random(seed);
  float minTop = h;
  for (float x = 0; x < w; x += 8) minTop = std::min(minTop, line.at(x) * h);
  for (float y = minTop; y < h + look.sizeNear;) {
    const float tRow = clamp01((y - minTop) / (h - minTop));
    const float size = mix(look.sizeFar, look.sizeNear, tRow * tRow * 0.6f + tRow * 0.4f);
    for (float x = -size; x < w + size; x += size * random.uniform(1.1f, 1.7f)) {
      const float top = line.at(x) * h;
      const float sy = y + random.uniform(-0.3f, 0.3f) * size * look.flatness;
      if (sy < top + size * 0.2f) continue;
      const float t = clamp01((sy - top) / (h - top));
      // Mostly middling stones with the odd small and large one.
      const float pick = random.uniform();
      const float s = size * (pick < 0.15f ? random.uniform(0.4f, 0.6f)
                                           : (pick > 0.9f ? random.uniform(1.4f, 1.9f)
                                                          : random.uniform(0.7f, 1.2f)));
      const StoneLook& kind = look.kinds[random.below(static_cast<int>(look.kinds.size()))];
      StoneLook varied = kind;
      varied.color = kind.color * random.uniform(0.8f, 1.15f);
      const Vec2 centre{x + random.uniform(-0.3f, 0.3f) * size, sy};
      const Vec2 radii{s, s * look.flatness * random.uniform(0.85f, 1.15f)};
      const float angle = random.uniform(-0.4f, 0.4f);
      const unsigned stoneSeed = static_cast<unsigned>(random.next());
      const bool placed = random.chance(look.cover);
      if (!placed || sy < from * h || sy >= to * h) continue;
      paintStone(canvas, water, centre, radii, angle, varied, stoneSeed,
                 look.haze * (1 - t) * (1 - t));
    }
    y += size * look.flatness * 0.75f;
  }
}

void paintGravel(Canvas& canvas, const Water& water, const FloorLine& line, const BedLook& look,
                 unsigned seed) {
  const float h = static_cast<float>(canvas.height());
  const std::vector<float> tops = columnTops(line, canvas);
  float minTop = h;
  for (const float top : tops) minTop = std::min(minTop, top);
  const float depth = h - minTop;
  const float a = look.sizeFar, b = look.sizeNear;
  const Noise grain(seed + 3);
  canvas.paintAll([&](float x, float y) {
    const float top = tops[static_cast<int>(x)];
    if (y < top - 2) return Paint{};
    // Grain size grows linearly from the far edge to the front; rows are counted by the
    // integral of 1 / size so every row holds grains of its own size, and each row is cut into
    // cells as wide as its grains.
    const float t = clamp01((y - minTop) / depth);
    const float size = mix(a, b, t);
    const float k = look.flatness * (b - a) / depth;
    const int cj = static_cast<int>(std::floor(std::log(size / a) / k));
    float f1 = 9, f2 = 9;
    Vec2 nearest{};
    std::uint32_t nearestCell = 0;
    for (int j = cj - 1; j <= cj + 1; ++j) {
      const float rowSize = a * std::exp((j + 0.5f) * k);
      const int ci = static_cast<int>(std::floor(x / rowSize));
      for (int i = ci - 1; i <= ci + 1; ++i) {
        const std::uint32_t cell =
            hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), seed);
        const float grainSize = a * std::exp((j + 0.15f + 0.7f * hash01(cell, 2)) * k);
        const Vec2 feature{(i + 0.15f + 0.7f * hash01(cell, 1)) * rowSize,
                           minTop + (grainSize - a) / (b - a) * depth};
        const Vec2 d{(x - feature.x) / rowSize, (y - feature.y) / (look.flatness * rowSize)};
        const float r = length(d);
        if (r < f1) {
          f2 = f1;
          f1 = r;
          nearest = d;
          nearestCell = cell;
        } else if (r < f2) {
          f2 = r;
        }
      }
    }
    // The far edge fades into the water over a band of rows instead of ending on a hard line.
    const float edge = smoothstep(look.sizeFar * 12, 0.0f, y - top);
    const float haze = mix(look.haze * (1 - t) * (1 - t), 0.85f, edge);
    const float gap = f2 - f1;
    // Dome of the grain around its feature point; the gaps between grains are in shadow.
    const float radius = 0.55f * (0.8f + 0.4f * hash01(nearestCell, 3));
    const Vec2 n = nearest * (1 / radius);
    const float rn = std::min(length(n), 1.0f);
    const float nz = std::sqrt(std::max(0.0f, 1 - rn * rn));
    const float diffuse = std::max(0.0f, n.x * lightXY.x + n.y * lightXY.y + nz * lightZ);
    const StoneLook& kind = look.kinds[hash(nearestCell, 4) % look.kinds.size()];
    Color c = kind.color * (0.8f + 0.35f * hash01(nearestCell, 5));
    c = c * (1 + kind.speckle * grain(x / 1.7f, y / 1.7f));
    c = c * (0.3f + 0.85f * diffuse) + Color{1, 1, 1} * (kind.gloss * highlight(diffuse));
    const float inGrain = smoothstep(0.02f, 0.16f, gap) * smoothstep(1.05f, 0.8f, f1 / radius);
    c = mix(look.ground * (0.7f + 0.3f * t), c, inGrain);
    return Paint{water.haze(c, y / h, haze), coverage(top - y, look.sizeFar * 2)};
  });
}

void paintSandFloor(Canvas& canvas, const Water& water, const FloorLine& line, Color sand,
                    unsigned seed) {
  const float h = static_cast<float>(canvas.height());
  const Noise warp(seed), grain(seed + 1), patches(seed + 2);
  const std::vector<float> tops = columnTops(line, canvas);
  canvas.paintAll([&](float x, float y) {
    const float top = tops[static_cast<int>(x)];
    if (y < top - 2) return Paint{};
    const float t = clamp01((y - top) / (h - top));
    // Ripples: crests across the floor, closer together in the distance.
    const float spacing = mix(10.0f, 34.0f, t);
    const float phase = (y + 26 * warp.fbm(x / 260, y / 90, 3)) / spacing;
    const float ripple = std::sin(phase * 2 * pi + 2 * warp(x / 120, y / 60));
    float shade = 1 + 0.09f * ripple * (0.4f + 0.6f * t) + 0.07f * patches.fbm(x / 300, y / 80, 3);
    shade *= 1 + 0.08f * grain(x / 1.6f, y / 1.6f) * t;
    // Light falls off slightly towards the front edge where the glass shades it.
    shade *= 1 - 0.12f * smoothstep(0.6f, 1.0f, t);
    const Color c = sand * shade;
    return Paint{water.haze(c, y / h, 0.45f * (1 - t) * (1 - t)), coverage(top - y, 2.5f)};
  });
}

void paintFloorCaustics(Canvas& canvas, const Water& water, const FloorLine& line, float strength,
                        unsigned seed) {
  const float h = static_cast<float>(canvas.height());
  const std::vector<float> tops = columnTops(line, canvas);
  float minTop = h;
  for (const float top : tops) minTop = std::min(minTop, top - 30);
  // Sampled every other pixel: the network is soft at this scale anyway.
  const CoarseField light(canvas.width(), canvas.height(), 2, [&](float x, float y) {
    if (y < minTop - 4) return 0.0f;
    const float t = clamp01((y - minTop) / (h - minTop));
    return caustics({x, y}, seed, mix(60.0f, 110.0f, t), mix(2.6f, 1.6f, t));
  });
  canvas.paintAll([&](float x, float y) {
    const float top = tops[static_cast<int>(x)] - 30;
    if (y < top) return Paint{};
    const float t = clamp01((y - top) / (h - top));
    return Paint{water.light, strength * light.at(x, y) * smoothstep(0.0f, 0.15f, t)};
  });
}

}  // namespace ximo::painter
