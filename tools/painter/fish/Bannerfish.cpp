// Bannerfish: a tall white body with two broad slanting black bands, a dark bar through the eye,
// a long white banner rising from the dorsal fin and streaming back, and yellow rear fins.
#include <cmath>

#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// Darkness of the two black bands and the eye bar, 0…1. Each band is straight in body
// coordinates, leaning back as it goes down.
float bannerBands(Vec2 uv) {
  auto band = [&](float atTop, float atBottom, float half) {
    // The slant runs from uv.y = -2.2 to 1.4, about the full height of the body, and beyond that
    // the band goes straight up or down. At uv.y = -0.4, t is 0.5, so the first band is centred on
    // 0.3 and reaches from about 0.1 to 0.5.
    const float t = clamp01((uv.y + 2.2f) / 3.6f);
    const float centre = mix(atTop, atBottom, t);
    return smoothstep(half + 0.02f, half - 0.02f, std::fabs(uv.x - centre));
  };
  const float first = band(0.48f, 0.12f, 0.2f);
  const float second = band(-0.32f, -0.78f, 0.19f);
  // Unlike the two broad bands, the eye bar is cut short: it fades in from uv.y = -1.3 to -1.0 and
  // out again from 0.4 to 0.7.
  const float eye =
      band(0.72f, 0.6f, 0.05f) * smoothstep(-1.3f, -1.0f, uv.y) * smoothstep(0.7f, 0.4f, uv.y);
  // Taking the largest rather than the sum keeps the result within 0…1 where soft edges meet.
  return std::max({first, second, eye});
}

// Yellow takes over the rear fins behind the second band.
float bannerYellow(Vec2 uv) {
  // The uv.y term tilts the border: yellow begins at uv.x = -0.78 for uv.y = -1, but only at -1.02
  // for uv.y = 1.
  return smoothstep(-0.9f, -1.05f, uv.x + 0.12f * uv.y);
}

Color bannerSkin(Vec2 uv, Vec2) {
  Color c = mix(hex(0xd8dad4), hex(0xfafaf6), smoothstep(-2.0f, -0.5f, uv.y));
  c = mix(c, hex(0xf0e8a0), 0.5f * bannerYellow(uv));
  // The bands go on last so that they cover the yellow as well as the white.
  return mix(c, hex(0x16161a), 0.95f * bannerBands(uv));
}

Color bannerFin(Vec2 uv, Vec2) {
  // The shift moves the yellow 0.1 further back than on the skin: at uv.y = 0 it begins at -1.0
  // and is full at -1.15.
  Color c = mix(hex(0xf4f4f0), hex(0xffd418), bannerYellow(uv + Vec2{0.1f, 0}));
  return mix(c, hex(0x18181c), 0.92f * bannerBands(uv));
}

}  // namespace

Canvas paintBannerfish() {
  const BodyFrame f(Species::bannerfish);
  Canvas canvas = fishCanvas();
  // Painting order is the layering. The tail and the other fins whose roots the body must hide
  // come first; the gill, the side fin and the eye follow the body.
  paintFin(canvas, f,
           {.outline = {{-1.08f, -0.32f},
                        {-1.4f, -0.85f},
                        {-1.82f, -0.98f},
                        {-1.88f, 0.0f},
                        {-1.82f, 0.98f},
                        {-1.4f, 0.85f},
                        {-1.08f, 0.32f}},
            .root = {-1.0f, 0.0f},
            .base = hex(0xffd418),
            .tip = hex(0xffe450),
            .alpha = 0.96f,
            .tipAlpha = 0.8f,
            .raySpacing = 0.05f,
            .rayShade = 0.14f});
  // The soft dorsal and the anal fin.
  paintFin(canvas, f,
           {.outline =
                {{-0.2f, -2.0f}, {-0.6f, -2.05f}, {-0.95f, -1.7f}, {-1.14f, -0.9f}, {-1.1f, -0.4f}},
            .root = {-0.5f, -0.6f},
            .alpha = 0.96f,
            .tipAlpha = 0.85f,
            .raySpacing = 0.05f,
            .rayShade = 0.14f,
            .pattern = bannerFin});
  // Both fins use bannerFin, which reads the same bannerBands as the skin, so the black bands run
  // on from body to fin without a step. A change to the bands moves them on both.
  paintFin(canvas, f,
           {.outline = {{-0.15f, 1.22f}, {-0.42f, 1.44f}, {-0.88f, 1.4f}, {-1.1f, 0.55f}},
            .root = {-0.5f, 0.5f},
            .alpha = 0.96f,
            .tipAlpha = 0.85f,
            .raySpacing = 0.05f,
            .rayShade = 0.14f,
            .pattern = bannerFin});
  // The banner: a broad white spine fin that narrows into a long streamer.
  paintFin(canvas, f,
           {.outline = {{0.3f, -1.9f},
                        {0.12f, -2.7f},
                        {-0.12f, -3.25f},
                        {-0.5f, -3.5f},
                        {-0.32f, -3.15f},
                        {-0.22f, -2.6f},
                        {-0.18f, -2.0f}},
            .root = {0.05f, -1.8f},
            .base = hex(0xf8f8f4),
            .tip = hex(0xf0f0ec),
            .alpha = 0.97f,
            .tipAlpha = 0.92f,
            .raySpacing = 0.04f,
            .rayShade = 0.1f});
  // The streamer starts at (-0.36, -3.38), just inside the tip of the banner, so the two overlap
  // without a gap. Moving that tip means moving this first point too.
  paintFilament(
      canvas, f,
      {{-0.36f, -3.38f}, {-0.8f, -3.55f}, {-1.25f, -3.45f}, {-1.55f, -3.2f}, {-1.72f, -2.95f}},
      4.2f, 1.4f, hex(0xf6f6f2), 0.95f);
  // Black pelvic fins under the first band.
  paintFin(canvas, f,
           {.outline = {{0.42f, 1.0f}, {0.24f, 1.45f}, {0.1f, 1.42f}, {0.18f, 0.95f}},
            .root = {0.35f, 0.9f},
            .base = hex(0x1a1a1e),
            .tip = hex(0x2a2a2e),
            .alpha = 0.95f,
            .tipAlpha = 0.85f});
  // The points go round in one direction, from the snout over the back to the tail root and home
  // along the belly. The tail root ends at -1.14, behind the tail fin's front edge at -1.08, so
  // the join is covered.
  const Outline body = bodyOutline(f, {{1.04f, 0.32f},
                                       {0.93f, 0.06f},
                                       {0.78f, -0.34f},
                                       {0.56f, -1.1f},
                                       {0.32f, -1.86f},
                                       {0.0f, -2.18f},
                                       {-0.4f, -2.02f},
                                       {-0.8f, -1.35f},
                                       {-1.06f, -0.42f},
                                       {-1.14f, -0.3f},
                                       {-1.14f, 0.3f},
                                       {-1.06f, 0.38f},
                                       {-0.8f, 0.9f},
                                       {-0.4f, 1.24f},
                                       {0.1f, 1.3f},
                                       {0.5f, 1.1f},
                                       {0.8f, 0.78f},
                                       {0.98f, 0.48f}});
  paintBody(canvas, f, body, bannerSkin,
            {.back = 0.14f, .sheen = 0.12f, .rim = 0.22f, .rimWidth = 0.4f});
  paintGill(canvas, f, {{0.55f, -0.8f}, {0.46f, -0.1f}, {0.5f, 0.5f}, {0.62f, 0.95f}}, 2.0f, 0.22f);
  // This fin lies on the flank, so it has to follow paintBody; its partial opacity lets the skin
  // and the first band show through.
  paintFin(
      canvas, f,
      {.outline = {{0.4f, 0.2f}, {0.12f, 0.45f}, {0.06f, 0.75f}, {0.26f, 0.72f}, {0.42f, 0.46f}},
       .root = {0.42f, 0.3f},
       .base = hex(0xf0ecd8),
       .tip = hex(0xf8f0c0),
       .alpha = 0.6f,
       .tipAlpha = 0.4f});
  // The eye sits on its dark bar: at uv.y = -0.42 the bar is centred near 0.66 and about 0.05 wide
  // to each side, which takes in 0.68. If either moves, the other should follow.
  paintEye(canvas, f, {0.68f, -0.42f}, 14, hex(0x4a4038));
  return canvas;
}

}  // namespace ximo::painter
