// Yellow tang: a bright yellow disc of body and high dorsal and anal fins, a pointed snout, a
// white spine at the tail root and a small crescent tail.
#include <cmath>

#include "common/Noise.h"
#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// Paints the yellow tang, building its disc from a body laid over large dorsal and anal fins.
// paintYellowTang draws tail, dorsal and anal fins first, all through yellowFinShape so they share
// one finish, then the body, and finally the details that lie on it: spine, gill line, pectoral
// fin and eye. yellowSkin and yellowFin supply the colours, working in body coordinates where
// negative y is the back; only the skin's grain uses pixels.
Color yellowSkin(Vec2 uv, Vec2 px) {
  static const Noise noise(61);
  // Two ramps that do not overlap: the deeper yellow of the back clears by y = 0, and the paler
  // belly tone starts at 0.3, leaving a plain band between.
  Color c = mix(hex(0xf0b800), hex(0xffd814), smoothstep(-1.2f, 0.0f, uv.y));
  c = mix(c, hex(0xffe85a), smoothstep(0.3f, 1.2f, uv.y));
  // Faint vertical grain of the skin.
  return c * (1 - 0.05f * noise(px.x / 6, px.y / 40));
}

Color yellowFin(Vec2 uv, Vec2) {
  // Distance from the midline, so dorsal and anal fins darken alike towards their outer edges: 0
  // up to 1.1, 0.5 at 1.5 and 1 from 1.9. The tail stays below 1.1 and keeps the lighter colour.
  const float out = clamp01((std::fabs(uv.y) - 1.1f) / 0.8f);
  return mix(hex(0xffcc10), hex(0xf0b000), out);
}

Fin yellowFinShape(std::vector<Vec2> outline, Vec2 root) {
  return {.outline = std::move(outline),
          .root = root,
          .alpha = 0.97f,
          .tipAlpha = 0.85f,
          .raySpacing = 0.045f,
          .rayShade = 0.14f,
          .edge = hex(0xffe870),
          .edgeWidth = 2,
          .edgeAlpha = 0.6f,
          .pattern = yellowFin};
}

}  // namespace

Canvas paintYellowTang() {
  const BodyFrame f(Species::yellowTang);
  Canvas canvas = fishCanvas();
  paintFin(canvas, f,
           yellowFinShape({{-1.04f, -0.3f},
                           {-1.32f, -0.78f},
                           {-1.57f, -0.98f},
                           {-1.48f, -0.4f},
                           {-1.46f, 0.0f},
                           {-1.48f, 0.4f},
                           {-1.57f, 0.98f},
                           {-1.32f, 0.78f},
                           {-1.04f, 0.3f}},
                          {-0.98f, 0.0f}));
  // The dorsal and anal fins carry the body's disc out to the picture's top and bottom.
  paintFin(canvas, f,
           yellowFinShape({{0.55f, -1.1f},
                           {0.2f, -1.74f},
                           {-0.25f, -1.91f},
                           {-0.75f, -1.8f},
                           {-1.06f, -1.38f},
                           {-1.12f, -0.5f}},
                          {-0.2f, -0.2f}));
  // The straight line closing this outline from its last point to its first runs inside the body,
  // which is painted later and covers it.
  paintFin(canvas, f,
           yellowFinShape(
               {{0.4f, 1.18f}, {0.02f, 1.49f}, {-0.55f, 1.51f}, {-0.98f, 1.26f}, {-1.12f, 0.5f}},
               {-0.2f, 0.2f}));
  // The outline pinches in ahead of x = 0.8 to form the snout: about 1.66 high there, but only 0.5
  // at x = 1.02.
  const Outline body = bodyOutline(f, {{1.24f, 0.06f},
                                       {1.02f, -0.22f},
                                       {0.8f, -0.86f},
                                       {0.45f, -1.38f},
                                       {0.0f, -1.52f},
                                       {-0.55f, -1.24f},
                                       {-0.95f, -0.5f},
                                       {-1.1f, -0.31f},
                                       {-1.1f, 0.31f},
                                       {-0.95f, 0.5f},
                                       {-0.55f, 1.18f},
                                       {0.0f, 1.42f},
                                       {0.45f, 1.3f},
                                       {0.8f, 0.8f},
                                       {1.02f, 0.28f},
                                       {1.2f, 0.16f}});
  paintBody(canvas, f, body, yellowSkin,
            {.back = 0.14f, .sheen = 0.2f, .rim = 0.16f, .rimWidth = 0.3f});
  // The scalpel: a white spine in a sheath on the tail root.
  const Outline spine =
      bodyOutline(f, {{-0.8f, 0.04f}, {-0.9f, -0.03f}, {-0.98f, 0.02f}, {-0.9f, 0.08f}});
  // One flat colour at every point, with no shading. It has to follow paintBody, since the spine
  // lies within the body outline.
  fillOutline(canvas, spine, [](Vec2, float) { return Paint{hex(0xfdfdf4), 0.95f}; });
  paintGill(canvas, f, {{0.52f, -0.75f}, {0.42f, -0.1f}, {0.46f, 0.5f}, {0.58f, 0.9f}}, 2.0f,
            0.25f);
  // Given its own colours and a lower alpha than the other fins, because it lies over the flank
  // and the skin should show through.
  paintFin(canvas, f,
           {.outline = {{0.36f, 0.15f}, {0.06f, 0.36f}, {0.0f, 0.6f}, {0.2f, 0.6f}, {0.38f, 0.4f}},
            .root = {0.38f, 0.26f},
            .base = hex(0xffd820),
            .tip = hex(0xffe050),
            .alpha = 0.75f,
            .tipAlpha = 0.55f});
  paintEye(canvas, f, {0.62f, -0.32f}, 16, hex(0x3a3020));
  return canvas;
}

}  // namespace ximo::painter
