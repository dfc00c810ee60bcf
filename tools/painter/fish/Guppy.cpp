// Male guppy: a small olive-silver body with iridescent blue and orange patches, a long flowing
// dorsal fin and a large delta tail in red and orange with dark spots and a blue sheen.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Noise.h"
#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

float blob(Vec2 uv, Vec2 centre, Vec2 radius) {
  const Vec2 d{(uv.x - centre.x) / radius.x, (uv.y - centre.y) / radius.y};
  return smoothstep(1.0f, 0.45f, length(d));
}

// Olive front, silver belly and an iridescent rear: patches of orange, sky blue and green with a
// dark spot near the tail root, their edges broken up by noise.
Color guppySkin(Vec2 uv, Vec2 px) {
  static const Noise noise(73);
  const float u = uv.x, v = uv.y;
  const float n = 0.18f * noise(px.x / 14, px.y / 14);
  const Vec2 w = uv + Vec2{n, n};
  Color c = mix(hex(0x76785e), hex(0xc4c8b8), smoothstep(-0.9f, 0.2f, v));
  c = mix(c, hex(0xf0f2ec), smoothstep(0.2f, 0.9f, v) * smoothstep(-0.2f, 0.4f, u));
  c = mix(c, hex(0xff8428), blob(w, {-0.45f, 0.15f}, {0.45f, 0.6f}));
  c = mix(c, hex(0x30c4f0), 0.9f * blob(w, {0.0f, -0.3f}, {0.32f, 0.45f}));
  c = mix(c, hex(0x40e0a0), 0.7f * blob(w, {-0.15f, 0.5f}, {0.24f, 0.32f}));
  c = mix(c, hex(0x141218), blob(w, {-0.78f, -0.12f}, {0.15f, 0.32f}));
  c = mix(c, hex(0xffb848), 0.7f * blob(w, {0.4f, 0.25f}, {0.14f, 0.24f}));
  return c;
}

// Fine round spots on a jittered grid of `cell` pixels, each of its own size, with soft edges:
// the coverage of the nearest one, 0…1. `density` 0…1 is the share of cells that hold a spot.
float fineSpots(Vec2 px, float cell, float density, std::uint32_t seed) {
  const float gx = std::floor(px.x / cell), gy = std::floor(px.y / cell);
  float cover = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto i = static_cast<std::uint32_t>(static_cast<int>(gx) + dx + 4096);
      const auto j = static_cast<std::uint32_t>(static_cast<int>(gy) + dy + 4096);
      if (hash01(i, j, seed) >= density) continue;
      const Vec2 centre{(gx + dx + 0.2f + 0.6f * hash01(i, j, seed + 1)) * cell,
                        (gy + dy + 0.2f + 0.6f * hash01(i, j, seed + 2)) * cell};
      const float radius = cell * (0.14f + 0.16f * hash01(i, j, seed + 3));
      cover = std::max(cover, smoothstep(radius + 0.8f, radius - 0.6f, length(px - centre)));
    }
  }
  return cover;
}

// The tail: a smooth run from gold at the root through orange to deep red at the rim, a band of
// blue sheen, and fine dark spots that grow denser towards the rim, each a deeper shade of the
// colour around it.
Color guppyTail(Vec2 uv, Vec2 px) {
  static const Noise noise(71);
  const float reach = clamp01((-uv.x - 1.05f) / 1.6f);
  Color c = mix(hex(0xffc860), hex(0xff6a22), smoothstep(0.0f, 0.45f, reach));
  c = mix(c, hex(0xd41e3c), smoothstep(0.4f, 1.0f, reach));
  const float sheen = std::exp(-std::pow((reach - 0.3f) / 0.14f, 2.0f));
  c = mix(c, hex(0x48b8f8), 0.5f * sheen * (0.6f + 0.4f * noise(px.x / 20, px.y / 20)));
  const float density = 0.25f + 0.45f * smoothstep(0.15f, 0.8f, reach);
  const float spots = fineSpots(px, 7.5f, density, 74) * smoothstep(0.12f, 0.35f, reach);
  return mix(c, c * Color{0.25f, 0.12f, 0.18f}, 0.75f * spots);
}

Color guppyDorsal(Vec2 uv, Vec2 px) {
  const Color c = mix(hex(0x50d0c8), hex(0x2a70e0), clamp01((-uv.y - 0.9f) / 1.2f));
  return mix(c, c * Color{0.2f, 0.22f, 0.35f}, 0.8f * fineSpots(px, 7, 0.5f, 75));
}

}  // namespace

Canvas paintGuppy() {
  const BodyFrame f(Species::guppy);
  Canvas canvas = fishCanvas();
  paintFin(canvas, f,
           {.outline = {{-1.05f, -0.32f},
                        {-1.5f, -1.0f},
                        {-2.1f, -1.85f},
                        {-2.52f, -2.12f},
                        {-2.64f, -1.3f},
                        {-2.7f, 0.2f},
                        {-2.64f, 1.6f},
                        {-2.5f, 2.32f},
                        {-2.05f, 2.1f},
                        {-1.5f, 1.15f},
                        {-1.05f, 0.32f}},
            .root = {-1.0f, 0.0f},
            .alpha = 0.96f,
            .tipAlpha = 0.8f,
            .raySpacing = 0.045f,
            .rayShade = 0.16f,
            .edge = hex(0xb01040),
            .edgeWidth = 3,
            .edgeAlpha = 0.6f,
            .pattern = guppyTail});
  paintFin(canvas, f,
           {.outline = {{0.15f, -0.95f},
                        {-0.1f, -1.45f},
                        {-0.45f, -1.85f},
                        {-0.85f, -2.05f},
                        {-1.0f, -1.75f},
                        {-0.75f, -1.1f},
                        {-0.6f, -0.8f}},
            .root = {0.0f, -0.5f},
            .alpha = 0.92f,
            .tipAlpha = 0.7f,
            .raySpacing = 0.05f,
            .pattern = guppyDorsal});
  const Color clear = hex(0xd8e0e0);
  paintFin(canvas, f,
           {.outline = {{0.2f, 0.95f}, {0.0f, 1.5f}, {-0.18f, 1.48f}, {-0.1f, 0.9f}},
            .root = {0.15f, 0.8f},
            .base = hex(0xffa050),
            .tip = clear,
            .alpha = 0.7f,
            .tipAlpha = 0.4f});
  const Outline body = bodyOutline(f, {{0.93f, 0.08f},
                                       {0.88f, -0.4f},
                                       {0.7f, -0.82f},
                                       {0.4f, -1.02f},
                                       {0.0f, -1.04f},
                                       {-0.45f, -0.88f},
                                       {-0.85f, -0.5f},
                                       {-1.05f, -0.34f},
                                       {-1.12f, -0.32f},
                                       {-1.12f, 0.32f},
                                       {-1.05f, 0.34f},
                                       {-0.8f, 0.55f},
                                       {-0.4f, 0.9f},
                                       {0.1f, 1.08f},
                                       {0.5f, 1.0f},
                                       {0.78f, 0.72f},
                                       {0.9f, 0.4f}});
  paintBody(canvas, f, body, guppySkin, {.sheen = 0.22f});
  paintGill(canvas, f, {{0.52f, -0.6f}, {0.45f, -0.1f}, {0.48f, 0.4f}, {0.58f, 0.8f}}, 1.8f, 0.25f);
  paintFin(
      canvas, f,
      {.outline = {{0.42f, 0.25f}, {0.12f, 0.42f}, {0.05f, 0.65f}, {0.25f, 0.68f}, {0.44f, 0.48f}},
       .root = {0.45f, 0.35f},
       .base = clear,
       .tip = clear,
       .alpha = 0.45f,
       .tipAlpha = 0.25f});
  paintEye(canvas, f, {0.66f, -0.18f}, 17, hex(0xa0a8a0));
  return canvas;
}

}  // namespace ximo::painter
