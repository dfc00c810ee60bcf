// Blue tang: royal blue with the black "palette" — a band from the eye along the back and a
// second from behind the pectoral fin, meeting at the tail root around a blue oval — and a
// yellow tail with black margins.
#include <cmath>

#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// The palette in body coordinates: a broad band from the eye along the back to the tail root,
// and a narrower one from the tail root forward along the flank that curls up to meet it,
// leaving a blue oval between them.
struct Palette {
  Stroke upper = taperedStroke({{0.76f, -0.18f},
                                {0.45f, -0.46f},
                                {0.0f, -0.6f},
                                {-0.5f, -0.56f},
                                {-0.88f, -0.32f},
                                {-1.08f, -0.06f}},
                               0.2f, 0.1f);
  Stroke lower = taperedStroke({{-1.08f, 0.0f},
                                {-0.78f, 0.2f},
                                {-0.38f, 0.26f},
                                {-0.04f, 0.12f},
                                {0.1f, -0.16f},
                                {0.04f, -0.46f}},
                               0.1f, 0.13f);
  float darkness(Vec2 uv) const {
    const float d = std::min(upper.nearest(uv).distance, lower.nearest(uv).distance);
    return smoothstep(0.012f, -0.012f, d);
  }
};

const Palette& palette() {
  static const Palette p;
  return p;
}

Color tangSkin(Vec2 uv, Vec2) {
  Color c = mix(hex(0x1238b0), hex(0x2a6cf0), smoothstep(-1.0f, 0.3f, uv.y));
  c = mix(c, hex(0x4a94f6), smoothstep(0.4f, 1.0f, uv.y));
  c = mix(c, hex(0x0a0c1c), palette().darkness(uv));
  // The tail root turns yellow.
  return mix(c, hex(0xffd21a), smoothstep(-0.98f, -1.08f, uv.x));
}

Color tangTail(Vec2 uv, Vec2) {
  const Color c = mix(hex(0xffd21a), hex(0xffe040), clamp01(-uv.x - 1.1f));
  // Black margins along the upper and lower lobes.
  const float edge = smoothstep(0.42f, 0.56f, std::fabs(uv.y) - 0.9f * (-uv.x - 1.05f));
  return mix(c, hex(0x0a0c1c), edge);
}

Fin blueFin(std::vector<Vec2> outline, Vec2 root) {
  return {.outline = std::move(outline),
          .root = root,
          .base = hex(0x1c48d0),
          .tip = hex(0x2a5ae0),
          .alpha = 0.95f,
          .tipAlpha = 0.85f,
          .raySpacing = 0.05f,
          .rayShade = 0.18f,
          .edge = hex(0x0a0c1c),
          .edgeWidth = 5,
          .edgeAlpha = 0.95f};
}

}  // namespace

Canvas paintBlueTang() {
  const BodyFrame f(Species::blueTang);
  Canvas canvas = fishCanvas();
  paintFin(canvas, f,
           {.outline = {{-1.04f, -0.3f},
                        {-1.3f, -0.72f},
                        {-1.45f, -0.96f},
                        {-1.4f, -0.35f},
                        {-1.38f, 0.0f},
                        {-1.4f, 0.35f},
                        {-1.45f, 0.96f},
                        {-1.3f, 0.72f},
                        {-1.04f, 0.3f}},
            .root = {-0.98f, 0.0f},
            .alpha = 0.97f,
            .tipAlpha = 0.9f,
            .raySpacing = 0.06f,
            .rayShade = 0.12f,
            .pattern = tangTail});
  paintFin(
      canvas, f,
      blueFin({{0.56f, -0.9f}, {0.3f, -1.3f}, {-0.3f, -1.4f}, {-0.8f, -1.2f}, {-1.02f, -0.45f}},
              {-0.2f, -0.3f}));
  paintFin(
      canvas, f,
      blueFin({{0.15f, 0.98f}, {-0.2f, 1.36f}, {-0.75f, 1.2f}, {-1.02f, 0.45f}}, {-0.3f, 0.3f}));
  const Outline body = bodyOutline(f, {{0.975f, 0.05f},
                                       {0.93f, -0.38f},
                                       {0.75f, -0.82f},
                                       {0.4f, -1.05f},
                                       {-0.1f, -1.08f},
                                       {-0.55f, -0.88f},
                                       {-0.88f, -0.5f},
                                       {-1.06f, -0.32f},
                                       {-1.12f, -0.3f},
                                       {-1.12f, 0.3f},
                                       {-1.06f, 0.32f},
                                       {-0.85f, 0.52f},
                                       {-0.5f, 0.88f},
                                       {0.0f, 1.06f},
                                       {0.45f, 1.0f},
                                       {0.76f, 0.74f},
                                       {0.93f, 0.38f}});
  paintBody(canvas, f, body, tangSkin, {.back = 0.2f, .sheen = 0.2f});
  paintGill(canvas, f, {{0.55f, -0.6f}, {0.48f, -0.05f}, {0.52f, 0.45f}, {0.62f, 0.8f}}, 2.0f,
            0.3f);
  paintFin(
      canvas, f,
      {.outline = {{0.42f, 0.1f}, {0.1f, 0.3f}, {0.02f, 0.56f}, {0.22f, 0.55f}, {0.44f, 0.36f}},
       .root = {0.44f, 0.22f},
       .base = hex(0x2a5ae0),
       .tip = hex(0xffd028),
       .alpha = 0.9f,
       .tipAlpha = 0.85f});
  paintEye(canvas, f, {0.74f, -0.2f}, 17, hex(0x30384a));
  return canvas;
}

}  // namespace ximo::painter
