// Ocellaris clownfish: bright orange with three white bands edged in black (behind the eye,
// across the middle with a forward point, on the tail root) and black-edged rounded fins.
#include <cmath>

#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// How much of the white band and of its black edge covers a point, 0…1 each.
struct BandHit {
  // The black value also counts the area under the white, because each black edge is measured from
  // the same centre line and reaches further out. White therefore has to be mixed in after black.
  float white, black;
};

// Called for both the skin and the fins with the same body coordinates, so a band that leaves the
// body carries on across a fin without a break.
BandHit clownBands(Vec2 uv) {
  const float u = uv.x, v = uv.y;
  // Band centre lines in u as functions of v: the head band curves forward at top and bottom,
  // the middle band points forward at mid-height.
  const float head = 0.5f + 0.12f * v * v;
  // The centre is furthest forward at v = -0.05, where it reaches u = 0.02. By v = 1 it has slid
  // back to about -0.15, which makes the blunt point.
  const float middle = -0.08f + 0.16f * (1 - std::fabs(v + 0.05f)) - 0.06f;
  const float tail = -0.97f;
  float white = 0, black = 0;
  // Swapped smoothstep edges give 1 near the centre line and 0 far from it. For the head band
  // (half 0.085, edge 0.03), white is full up to 0.073 from the line and gone at 0.097, while
  // black ends at 0.127. Taking the maximum lets bands share one result without adding up past 1.
  auto band = [&](float centre, float half, float edge) {
    const float d = std::fabs(u - centre);
    white = std::max(white, smoothstep(half + 0.012f, half - 0.012f, d));
    black = std::max(black, smoothstep(half + edge + 0.012f, half + edge - 0.012f, d));
  };
  band(head, 0.085f, 0.03f);
  band(middle, 0.09f, 0.03f);
  band(tail, 0.055f, 0.028f);
  return {white, black};
}

Color clownSkin(Vec2 uv, Vec2) {
  Color c = mix(hex(0xf05800), hex(0xff8c1a), smoothstep(-1.0f, 0.2f, uv.y));
  c = mix(c, hex(0xffa540), smoothstep(0.4f, 1.0f, uv.y));
  const BandHit b = clownBands(uv);
  // Black goes on first and white covers its middle, leaving only the dark borders visible.
  c = mix(c, hex(0x141010), b.black);
  return mix(c, hex(0xfbfbf6), b.white);
}

Color finColor(Vec2 uv, Vec2) {
  const BandHit b = clownBands(uv);
  return mix(mix(hex(0xff7a10), hex(0x141010), b.black), hex(0xfbfbf6), b.white);
}

// Shared look of the fins that carry the bands; only the outline, the ray origin and the margin
// width in pixels differ.
Fin finShape(std::vector<Vec2> outline, Vec2 root, float edge) {
  return {.outline = std::move(outline),
          .root = root,
          .alpha = 0.97f,
          .tipAlpha = 0.9f,
          .raySpacing = 0.08f,
          .rayShade = 0.15f,
          .edge = hex(0x120c0c),
          .edgeWidth = edge,
          .pattern = finColor};
}

}  // namespace

Canvas paintClownfish() {
  const BodyFrame f(Species::clownfish);
  Canvas canvas = fishCanvas();
  // The tail, dorsal, anal and pelvic fins come before the body, so it covers their roots and
  // paintBody can cast its shadow on them.
  paintFin(canvas, f,
           finShape({{-1.06f, -0.34f},
                     {-1.3f, -0.74f},
                     {-1.42f, -0.82f},
                     {-1.47f, -0.4f},
                     {-1.49f, 0.0f},
                     {-1.47f, 0.4f},
                     {-1.42f, 0.82f},
                     {-1.3f, 0.74f},
                     {-1.06f, 0.34f}},
                    {-0.98f, 0.0f}, 7));
  paintFin(canvas, f,
           finShape({{0.46f, -0.95f},
                     {0.3f, -1.28f},
                     {0.05f, -1.38f},
                     {-0.18f, -1.22f},
                     {-0.32f, -1.42f},
                     {-0.6f, -1.5f},
                     {-0.82f, -1.15f},
                     {-0.88f, -0.6f}},
                    {-0.1f, -0.5f}, 6));
  paintFin(canvas, f,
           finShape({{-0.28f, 0.95f}, {-0.42f, 1.32f}, {-0.68f, 1.34f}, {-0.86f, 0.6f}},
                    {-0.4f, 0.6f}, 6));
  paintFin(
      canvas, f,
      finShape({{0.36f, 0.95f}, {0.18f, 1.32f}, {0.04f, 1.28f}, {0.1f, 0.9f}}, {0.3f, 0.8f}, 5));

  // The points run from the snout along the back, down the tail root at u = -1.15 and forward
  // along the belly. The tail fin starts at -1.06, so the two overlap.
  const Outline body = bodyOutline(f, {{0.98f, 0.08f},
                                       {0.92f, -0.45f},
                                       {0.7f, -0.86f},
                                       {0.35f, -1.06f},
                                       {-0.1f, -1.06f},
                                       {-0.55f, -0.86f},
                                       {-0.88f, -0.52f},
                                       {-1.08f, -0.37f},
                                       {-1.15f, -0.35f},
                                       {-1.15f, 0.35f},
                                       {-1.08f, 0.37f},
                                       {-0.85f, 0.56f},
                                       {-0.5f, 0.9f},
                                       {0.0f, 1.07f},
                                       {0.45f, 1.01f},
                                       {0.75f, 0.76f},
                                       {0.93f, 0.4f}});
  paintBody(canvas, f, body, clownSkin, {.back = 0.18f, .sheen = 0.2f});
  // This fin lies on the flank, so it follows the body. It has no pattern: the bands show through
  // its partly transparent gradient instead of being painted on it again.
  paintFin(
      canvas, f,
      {.outline = {{0.42f, 0.2f}, {0.16f, 0.42f}, {0.12f, 0.72f}, {0.3f, 0.66f}, {0.44f, 0.46f}},
       .root = {0.44f, 0.3f},
       .base = hex(0xff8a20),
       .tip = hex(0xffa040),
       .alpha = 0.75f,
       .tipAlpha = 0.6f,
       .edge = hex(0x301008),
       .edgeWidth = 1.5f,
       .edgeAlpha = 0.6f});
  paintEye(canvas, f, {0.73f, -0.22f}, 18, hex(0xc06018));
  return canvas;
}

}  // namespace ximo::painter
