// Flame angel: flame red-orange with a golden centre, narrow dark vertical bars on the flank,
// and dorsal, anal and tail fins with black and electric-blue margins.
#include <cmath>

#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// Narrow bars on the middle of the flank, strongest on the upper body.
float flameBars(Vec2 uv) {
  float bars = 0;
  for (const float at : {0.28f, 0.08f, -0.12f, -0.32f, -0.52f}) {
    // The lines lean: at the back they sit 0.05 further to the rear, at the belly 0.05 further
    // forward.
    const float centre = at + 0.05f * uv.y;
    // Each bar is solid within 0.012 of its line and gone at 0.035. The lines are 0.2 apart, so
    // neighbours never touch.
    bars = std::max(bars, smoothstep(0.035f, 0.012f, std::fabs(uv.x - centre)));
  }
  // Full strength down to v = -0.1, then fading to nothing at v = 0.75.
  return bars * smoothstep(0.75f, -0.1f, uv.y);
}

Color flameSkin(Vec2 uv, Vec2) {
  // A soft glow centred just below mid-height. The smaller factor on u makes it longer than it is
  // high; at the snout, u = 1, about a fifth of it is left.
  const float core = std::exp(-(uv.x * uv.x * 1.6f + (uv.y - 0.05f) * (uv.y - 0.05f) * 2.2f));
  Color c = mix(hex(0xe01808), hex(0xff5a10), smoothstep(-1.0f, 0.4f, uv.y));
  c = mix(c, hex(0xffa020), 0.75f * core);
  // The bars come last so that the golden centre cannot wash them out.
  return mix(c, hex(0x200818), 0.85f * flameBars(uv));
}

// The dorsal and anal fins: red with bands of black and blue towards the rear margin.
Color flameFin(Vec2 uv, Vec2) {
  const float rear = smoothstep(-0.2f, -0.8f, uv.x);
  // 0 up to |v| = 1 and 1 from |v| = 1.5. The absolute value serves the dorsal and anal fins
  // alike. The tail fin's points stay within |v| = 0.82, so it gets no stripes, just red and the
  // blue margin.
  const float out = clamp01((std::fabs(uv.y) - 1.0f) / 0.5f);
  Color c = mix(hex(0xf02a0c), hex(0xd81a10), out);
  // Swings between 0 and 1, repeating about every 0.14 in u. Using |v| slants the stripes as
  // mirror images above and below the body.
  const float stripes = 0.5f + 0.5f * std::sin((uv.x * 2.0f - std::fabs(uv.y) * 1.5f) * 22);
  c = mix(c, hex(0x101030), rear * smoothstep(0.55f, 0.8f, stripes) * out);
  // Blue is laid over the dark stripes and is already full where the wave is at 0.7 or less. Pure
  // dark is left only near the crests, above 0.9, as narrow lines between wider blue ones.
  return mix(c, hex(0x3070ff), rear * smoothstep(0.1f, 0.3f, 1 - stripes) * out * 0.9f);
}

// Common look of the tail, dorsal and anal fins, with a blue margin 4.5 pixels wide.
Fin flameFinShape(std::vector<Vec2> outline, Vec2 root) {
  return {.outline = std::move(outline),
          .root = root,
          .alpha = 0.97f,
          .tipAlpha = 0.9f,
          .raySpacing = 0.06f,
          .rayShade = 0.15f,
          .edge = hex(0x3a7cff),
          .edgeWidth = 4.5f,
          .pattern = flameFin};
}

}  // namespace

Canvas paintFlameAngel() {
  const BodyFrame f(Species::flameAngel);
  Canvas canvas = fishCanvas();
  // These fins and the pelvic one below are painted before the body, which then hides their roots
  // and shades them along its outline.
  paintFin(canvas, f,
           flameFinShape({{-1.07f, -0.36f},
                          {-1.3f, -0.75f},
                          {-1.45f, -0.8f},
                          {-1.48f, -0.35f},
                          {-1.49f, 0.0f},
                          {-1.48f, 0.35f},
                          {-1.45f, 0.8f},
                          {-1.3f, 0.75f},
                          {-1.07f, 0.36f}},
                         {-1.0f, 0.0f}));
  paintFin(canvas, f,
           flameFinShape({{0.45f, -0.98f},
                          {0.2f, -1.36f},
                          {-0.3f, -1.48f},
                          {-0.75f, -1.4f},
                          {-1.02f, -0.9f},
                          {-1.07f, -0.5f}},
                         {-0.2f, -0.4f}));
  paintFin(canvas, f,
           flameFinShape(
               {{0.0f, 1.04f}, {-0.28f, 1.5f}, {-0.72f, 1.56f}, {-1.0f, 1.02f}, {-1.07f, 0.5f}},
               {-0.3f, 0.4f}));
  // Skips flameFinShape because it needs no stripes: a plain gradient with a thinner margin is
  // enough.
  paintFin(canvas, f,
           {.outline = {{0.4f, 0.96f}, {0.22f, 1.45f}, {0.08f, 1.4f}, {0.14f, 0.95f}},
            .root = {0.32f, 0.85f},
            .base = hex(0xf03010),
            .tip = hex(0xe02010),
            .alpha = 0.95f,
            .tipAlpha = 0.85f,
            .edge = hex(0x3a7cff),
            .edgeWidth = 3});
  const Outline body = bodyOutline(f, {{0.98f, 0.1f},
                                       {0.92f, -0.4f},
                                       {0.72f, -0.86f},
                                       {0.35f, -1.06f},
                                       {-0.1f, -1.06f},
                                       {-0.55f, -0.9f},
                                       {-0.9f, -0.56f},
                                       {-1.08f, -0.39f},
                                       {-1.14f, -0.37f},
                                       {-1.14f, 0.37f},
                                       {-1.08f, 0.39f},
                                       {-0.9f, 0.6f},
                                       {-0.5f, 0.96f},
                                       {0.0f, 1.09f},
                                       {0.45f, 1.01f},
                                       {0.75f, 0.78f},
                                       {0.93f, 0.42f}});
  // Only back and sheen are changed here; the rim, belly and faint scales keep their BodyLight
  // defaults.
  paintBody(canvas, f, body, flameSkin, {.back = 0.2f, .sheen = 0.16f});
  paintGill(canvas, f, {{0.55f, -0.7f}, {0.47f, -0.1f}, {0.5f, 0.45f}, {0.62f, 0.85f}}, 2.2f, 0.3f);
  // Lies on the flank, so it comes after the body and gill line. Its low alpha lets the bars show
  // through, and it has no coloured margin.
  paintFin(
      canvas, f,
      {.outline = {{0.42f, 0.18f}, {0.14f, 0.4f}, {0.1f, 0.68f}, {0.28f, 0.64f}, {0.44f, 0.42f}},
       .root = {0.44f, 0.28f},
       .base = hex(0xff8a20),
       .tip = hex(0xffa040),
       .alpha = 0.7f,
       .tipAlpha = 0.5f});
  paintEye(canvas, f, {0.72f, -0.22f}, 16, hex(0x2a4a9a));
  return canvas;
}

}  // namespace ximo::painter
