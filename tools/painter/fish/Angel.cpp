// Freshwater angelfish: a tall silver disc crossed by black vertical bars, with high swept-back
// dorsal and anal fins that reach the picture's top and bottom, long trailing pelvic filaments and
// a lyre-shaped tail.
#include <cmath>

#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// 0…1 darkness of the bars at a point in body coordinates; the bars lean back slightly and run
// on into the fins.
float angelBars(Vec2 uv) {
  const float u = uv.x + 0.06f * uv.y;
  auto bar = [&](float centre, float half) {
    return smoothstep(half + 0.015f, half - 0.015f, std::fabs(u - centre));
  };
  return std::max({bar(0.66f, 0.06f), bar(0.18f, 0.11f), bar(-0.42f, 0.09f), bar(-0.98f, 0.05f)});
}

Color angelSkin(Vec2 uv, Vec2) {
  Color c = mix(hex(0xb8b4a0), hex(0xe8ecec), smoothstep(-1.4f, -0.2f, uv.y));
  c = mix(c, hex(0xf4f6f2), smoothstep(0.3f, 1.3f, uv.y));
  // A faint gold wash on the upper body.
  c = mix(c, hex(0xd8c070), 0.3f * smoothstep(-0.3f, -1.3f, uv.y));
  return mix(c, hex(0x1a1a1e), 0.92f * angelBars(uv));
}

Color angelFin(Vec2 uv, Vec2) {
  // Silver at the root turning smoky towards the trailing tips, which show dark margins.
  Color c = mix(hex(0xe4e6e2), hex(0xa8b0b4), clamp01((std::fabs(uv.y) - 1.2f) / 1.2f));
  c = mix(c, hex(0x50545a),
          smoothstep(-0.6f, -1.2f, uv.x) * clamp01((std::fabs(uv.y) - 1.6f) / 0.8f));
  return mix(c, hex(0x202024), 0.85f * angelBars(uv));
}

}  // namespace

Canvas paintAngel() {
  const BodyFrame f(Species::angel);
  Canvas canvas = fishCanvas();
  paintFin(canvas, f,
           {.outline = {{-1.04f, -0.3f},
                        {-1.3f, -0.85f},
                        {-1.6f, -1.55f},
                        {-1.55f, -0.9f},
                        {-1.5f, 0.0f},
                        {-1.55f, 0.9f},
                        {-1.6f, 1.55f},
                        {-1.3f, 0.85f},
                        {-1.04f, 0.3f}},
            .root = {-0.95f, 0.0f},
            .alpha = 0.85f,
            .tipAlpha = 0.6f,
            .raySpacing = 0.06f,
            .pattern = angelFin});
  paintFin(canvas, f,
           {.outline = {{0.25f, -1.85f},
                        {-0.1f, -2.03f},
                        {-0.6f, -2.08f},
                        {-1.2f, -2.08f},
                        {-1.55f, -2.04f},
                        {-1.42f, -1.62f},
                        {-1.18f, -1.0f},
                        {-0.98f, -0.62f}},
            .root = {-0.25f, -0.8f},
            .alpha = 0.95f,
            .tipAlpha = 0.8f,
            .raySpacing = 0.055f,
            .edge = hex(0x303030),
            .edgeWidth = 1.5f,
            .edgeAlpha = 0.5f,
            .pattern = angelFin});
  paintFin(canvas, f,
           {.outline = {{0.1f, 2.0f},
                        {-0.3f, 2.45f},
                        {-0.8f, 2.72f},
                        {-1.55f, 2.76f},
                        {-1.4f, 2.25f},
                        {-1.15f, 1.45f},
                        {-0.96f, 0.72f}},
            .root = {-0.35f, 0.95f},
            .alpha = 0.95f,
            .tipAlpha = 0.8f,
            .raySpacing = 0.055f,
            .edge = hex(0x303030),
            .edgeWidth = 1.5f,
            .edgeAlpha = 0.5f,
            .pattern = angelFin});
  // The pelvic fins: two long filaments from the throat.
  paintFilament(canvas, f, {{0.5f, 1.3f}, {0.4f, 1.95f}, {0.25f, 2.45f}, {0.08f, 2.76f}}, 3.2f,
                1.0f, hex(0xe0e4e4), 0.9f);
  paintFilament(canvas, f, {{0.46f, 1.32f}, {0.32f, 1.9f}, {0.12f, 2.36f}, {-0.08f, 2.7f}}, 2.8f,
                0.9f, hex(0xc8ccd0), 0.85f);

  // A tall disc: a steep brow and throat rising to a high back and belly, nearly as deep as the
  // body is long.
  const Outline body = bodyOutline(f, {{0.97f, 0.06f},
                                       {0.9f, 0.42f},
                                       {0.7f, 1.12f},
                                       {0.4f, 1.76f},
                                       {0.05f, 2.08f},
                                       {-0.32f, 1.96f},
                                       {-0.64f, 1.42f},
                                       {-0.9f, 0.7f},
                                       {-1.03f, 0.37f},
                                       {-1.1f, 0.3f},
                                       {-1.1f, -0.3f},
                                       {-1.03f, -0.37f},
                                       {-0.87f, -0.78f},
                                       {-0.56f, -1.48f},
                                       {-0.2f, -1.93f},
                                       {0.15f, -1.94f},
                                       {0.5f, -1.45f},
                                       {0.8f, -0.8f},
                                       {0.93f, -0.28f}});
  paintBody(canvas, f, body, angelSkin, {.back = 0.2f, .rimWidth = 0.35f});
  paintGill(canvas, f, {{0.5f, -0.9f}, {0.42f, -0.2f}, {0.45f, 0.5f}, {0.58f, 1.0f}}, 2.0f, 0.3f);
  paintFin(canvas, f,
           {.outline = {{0.36f, 0.35f}, {0.08f, 0.6f}, {0.0f, 0.9f}, {0.22f, 0.85f}, {0.4f, 0.6f}},
            .root = {0.4f, 0.45f},
            .base = hex(0xe0e4e4),
            .tip = hex(0xe0e4e4),
            .alpha = 0.45f,
            .tipAlpha = 0.25f});
  paintEye(canvas, f, {0.7f, -0.28f}, 16, hex(0xd03020));
  return canvas;
}

}  // namespace ximo::painter
