// Mandarinfish: a long blue-green body with a big head and eyes, covered in wavy orange lines
// edged in dark blue, with large rounded fins in the same colours.
#include <cmath>

#include "common/Noise.h"
#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// Wavy lines: contour lines of a slowly varying field (pixel space), orange with dark blue
// borders over the ground colour. The lines run mostly up and down the body.
Color wavyLines(Vec2 px, Color ground, float spacing, float seed) {
  static const Noise warp(81);
  const Vec2 q = px * (1 / spacing);
  const float field =
      q.x * 0.9f + q.y * 0.35f + 1.3f * warp.fbm(q.x * 0.35f + seed, q.y * 0.45f, 3);
  const float phase = std::fabs(field - std::floor(field) - 0.5f);
  Color c = mix(ground, hex(0x0c1a48), smoothstep(0.3f, 0.22f, phase));
  return mix(c, hex(0xff8a1c), smoothstep(0.18f, 0.11f, phase));
}

Color mandarinSkin(Vec2 uv, Vec2 px) {
  static const Noise tint(82);
  const Color ground =
      mix(hex(0x10a0a0), hex(0x2050d0), clamp01(0.5f + 0.7f * tint(px.x / 60, px.y / 60)));
  // The head carries more orange than the body.
  const Color head = mix(ground, hex(0xf08028), 0.35f * smoothstep(0.4f, 0.8f, uv.x));
  return wavyLines(px, head, 26, 0);
}

// Fins are the other way round: orange-red ground with blue wavy lines.
Color mandarinFin(Vec2, Vec2 px) {
  static const Noise warp(83);
  const Vec2 q = px * (1 / 22.0f);
  const float field = q.x * 0.8f + q.y * 0.5f + 1.2f * warp.fbm(q.x * 0.4f, q.y * 0.4f, 3);
  const float phase = std::fabs(field - std::floor(field) - 0.5f);
  return mix(hex(0xe85a20), hex(0x2a70e8), smoothstep(0.2f, 0.12f, phase));
}

Fin mandarinFinShape(std::vector<Vec2> outline, Vec2 root) {
  return {.outline = std::move(outline),
          .root = root,
          .alpha = 0.95f,
          .tipAlpha = 0.8f,
          .raySpacing = 0.07f,
          .rayShade = 0.15f,
          .edge = hex(0x38b8f0),
          .edgeWidth = 3,
          .edgeAlpha = 0.8f,
          .pattern = mandarinFin};
}

}  // namespace

Canvas paintMandarinfish() {
  const BodyFrame f(Species::mandarinfish);
  Canvas canvas = fishCanvas();
  paintFin(canvas, f,
           mandarinFinShape({{-1.05f, -0.38f},
                             {-1.3f, -0.9f},
                             {-1.5f, -0.95f},
                             {-1.6f, -0.4f},
                             {-1.62f, 0.1f},
                             {-1.58f, 0.6f},
                             {-1.42f, 1.0f},
                             {-1.25f, 0.85f},
                             {-1.05f, 0.4f}},
                            {-1.0f, 0.0f}));
  // First (tall, spiny) and second dorsal fins, and the long anal fin.
  paintFin(canvas, f,
           mandarinFinShape(
               {{0.3f, -0.92f}, {0.2f, -1.8f}, {0.08f, -2.3f}, {-0.06f, -2.1f}, {-0.1f, -0.9f}},
               {0.1f, -0.7f}));
  paintFin(canvas, f,
           mandarinFinShape(
               {{-0.15f, -0.9f}, {-0.3f, -1.7f}, {-0.7f, -1.75f}, {-1.0f, -1.3f}, {-1.06f, -0.42f}},
               {-0.5f, -0.5f}));
  paintFin(canvas, f,
           mandarinFinShape({{-0.05f, 1.0f}, {-0.3f, 1.6f}, {-0.8f, 1.55f}, {-1.06f, 0.5f}},
                            {-0.5f, 0.5f}));
  const Outline body = bodyOutline(f, {{0.98f, 0.16f},
                                       {0.95f, -0.3f},
                                       {0.84f, -0.78f},
                                       {0.56f, -0.98f},
                                       {0.2f, -1.02f},
                                       {-0.3f, -0.92f},
                                       {-0.75f, -0.62f},
                                       {-1.04f, -0.42f},
                                       {-1.1f, -0.4f},
                                       {-1.1f, 0.4f},
                                       {-1.0f, 0.47f},
                                       {-0.6f, 0.86f},
                                       {-0.1f, 1.06f},
                                       {0.4f, 1.06f},
                                       {0.75f, 0.86f},
                                       {0.93f, 0.52f}});
  paintBody(canvas, f, body, mandarinSkin, {.back = 0.2f, .sheen = 0.15f});
  // Large fan-shaped pectoral and pelvic fins.
  paintFin(
      canvas, f,
      mandarinFinShape({{0.5f, 0.9f}, {0.38f, 1.5f}, {0.2f, 1.65f}, {0.15f, 1.3f}, {0.3f, 0.9f}},
                       {0.45f, 0.85f}));
  paintFin(canvas, f,
           {.outline = {{0.45f, 0.1f},
                        {0.18f, -0.3f},
                        {0.02f, -0.1f},
                        {-0.02f, 0.35f},
                        {0.12f, 0.7f},
                        {0.45f, 0.45f}},
            .root = {0.46f, 0.25f},
            .base = hex(0xe8a040),
            .tip = hex(0x3a80e0),
            .alpha = 0.6f,
            .tipAlpha = 0.45f,
            .raySpacing = 0.09f});
  paintEye(canvas, f, {0.74f, -0.5f}, 20, hex(0xf06020));
  return canvas;
}

}  // namespace ximo::painter
