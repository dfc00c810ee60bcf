// Body, fins, eye, gill line and filaments of the fish pictures.
#include "fish/FishKit.h"

#include <algorithm>
#include <cmath>

#include "fish/BodyEllipse.h"

namespace ximo::painter {

namespace {

constexpr Color white{1, 1, 1};
constexpr Color black{0, 0, 0};

float square(float v) {
  return v * v;
}

}  // namespace

// The ellipse is given as fractions of the image, so a centre of 0.5 lands at pixel 256 across.
// Both radii must be non-zero, because body() divides by them.
BodyFrame::BodyFrame(Species species) {
  const BodyEllipse e = bodyEllipse(species);
  centre_ = {e.cx * fishImageWidth, e.cy * fishImageHeight};
  radii_ = {e.rx * fishImageWidth, e.ry * fishImageHeight};
}

std::vector<Vec2> BodyFrame::pixels(const std::vector<Vec2>& uv) const {
  std::vector<Vec2> out;
  out.reserve(uv.size());
  for (const Vec2 p : uv) out.push_back(pixel(p));
  return out;
}

// Points are converted to pixels before the curve is built, so the distances measured from the
// outline are in pixels too.
Outline bodyOutline(const BodyFrame& frame, const std::vector<Vec2>& uv) {
  return Outline(closedCurve(frame.pixels(uv), 12));
}

// The edge of the scale whose row and column hold the point: scales overlap from head to tail,
// so each shows a curved rear edge. 0…1.
float scaleEdge(Vec2 p, float size) {
  // Rows are 0.8 of a scale high and every other row is shifted by half a scale. With size 9, the
  // point (20, 10) falls in row 1, shift 4.5, column 2, and its scale centre is (20.7, 10.8).
  const float row = std::floor(p.y / (size * 0.8f));
  const float shift = std::fmod(row, 2.0f) * 0.5f * size;
  const float column = std::floor((p.x + shift) / size);
  const Vec2 centre{(column + 0.8f) * size - shift, (row + 0.5f) * size * 0.8f};
  const float r = length(p - centre);
  // The first factor draws a ring of radius 0.62 * size around the centre; the second keeps only
  // its tailward side, as pictures face right.
  return smoothstep(0.16f * size, 0.0f, std::fabs(r - 0.62f * size)) *
         smoothstep(0.2f * size, -0.3f * size, p.x - centre.x);
}

// Darkens what is already on the canvas around the body, then fills the body. Fins meant to lie
// behind must be painted before this call, those on the flank after it.
void paintBody(Canvas& canvas, const BodyFrame& frame, const Outline& outline,
               const Pattern& pattern, const BodyLight& light) {
  const float rimPixels = light.rimWidth * frame.radii().y;
  // A soft contact shadow of the body on the fins behind it (only where something is painted).
  constexpr float shadow = 7;
  const Box around = canvas.clip(outline.bounds(shadow + 1));
  const DistanceField field(outline, around, shadow + 1);
  for (int y = around.y0; y < around.y1; ++y) {
    for (int x = around.x0; x < around.x1; ++x) {
      const float d = field.at(x, y);
      // Distances are negative inside the outline. The inside is skipped because the body will
      // cover it.
      if (d <= 0 || d >= shadow) continue;
      Pixel& px = canvas.at(x, y);
      // Darkening falls off with the square of the distance: 30% at the outline, 7.5% at 3.5
      // pixels, none at 7. Alpha is left alone, so empty background stays transparent.
      const float keep = 1 - 0.3f * (1 - d / shadow) * (1 - d / shadow);
      px.r *= keep;
      px.g *= keep;
      px.b *= keep;
    }
  }
  fillOutline(
      canvas, outline,
      [&](Vec2 p, float d) {
        // At u = 0.6 the ellipse's half-height is 0.8, so v = -0.4 becomes vn = -0.5. The floor of
        // 0.12 is needed near the ends: outlines reach past u = -1, where 1 - u * u is negative
        // and has no real square root.
        const Vec2 uv = frame.body(p);
        // v measured against the body's local half-height, so shading follows the outline.
        const float vn = uv.y / std::sqrt(std::max(1 - uv.x * uv.x, 0.12f));
        float shade =
            1 - light.back * smoothstep(0.6f, -1.1f, vn) + light.belly * smoothstep(0.1f, 1.0f, vn);
        // The rim darkens less along the lit back than along the belly.
        const float rim = 1 - smoothstep(0, 1, -d / rimPixels);
        // With the default rim of 0.3, the outline loses 18% along the back and 30% along the
        // belly.
        shade *= 1 - light.rim * rim * (vn < 0 ? 0.6f : 1.0f);
        shade *= 1 - light.scales * scaleEdge(p, light.scaleSize) * smoothstep(0.75f, 0.3f, uv.x);
        const float sheen = light.sheen * std::exp(-square((vn + 0.45f) / 0.3f)) *
                            smoothstep(1.1f, 0.3f, std::fabs(uv.x - 0.1f)) * (1 - rim);
        // The sheen is added after shading rather than multiplied in, so it shows on dark markings
        // too.
        const Color c = pattern(uv, p) * shade + white * sheen;
        return Paint{c, 1};
      },
      1.2f, rimPixels + 2);
}

void paintFin(Canvas& canvas, const BodyFrame& frame, const Fin& fin) {
  const Outline outline = bodyOutline(frame, fin.outline);
  const Vec2 root = frame.pixel(fin.root);
  // The farthest outline point gives t = 1. Starting from 1 pixel keeps the division below from
  // ever being by zero.
  float reach = 1;
  for (const Vec2 q : outline.points()) reach = std::max(reach, length(q - root));
  fillOutline(
      canvas, outline,
      [&](Vec2 p, float d) {
        const Vec2 rel = p - root;
        const float t = clamp01(length(rel) / reach);
        Color c = fin.pattern ? fin.pattern(frame.body(p), p) : mix(fin.base, fin.tip, t);
        // The angle around the root is counted in ray spacings, and each ray is a narrow bump in
        // the middle of its spacing. The bump is practically 0 at both ends, so the jump made by
        // floor does not show.
        const float phase = std::atan2(rel.y, rel.x) / fin.raySpacing;
        const float ray = std::exp(-square((phase - std::floor(phase) - 0.5f) / 0.16f));
        // Rays fade in away from the root, where they would crowd together.
        c = c * (1 - fin.rayShade * ray * smoothstep(0.05f, 0.3f, t));
        // Squaring t keeps the inner fin dense: with the default values, halfway out and far from
        // the rim, alpha is 0.775 rather than 0.7.
        float alpha = mix(fin.alpha, fin.tipAlpha, t * t) *
                      mix(fin.rimAlpha, 1.0f, smoothstep(0.0f, fin.rimWidth, -d));
        // The check matters: at width 0 the smoothstep would still give 0.5 on the outline and
        // tint the rim.
        if (fin.edgeWidth > 0) {
          // A pigmented margin stays darker and denser than the thinning membrane around it.
          const float e =
              fin.edgeAlpha * smoothstep(fin.edgeWidth + 0.6f, fin.edgeWidth - 0.6f, -d);
          c = mix(c, fin.edge, e);
          alpha = mix(alpha, 0.6f, e);
        }
        return Paint{c, alpha};
      },
      1.2f, std::max(fin.edgeWidth, fin.rimWidth) + 3);
}

void paintEye(Canvas& canvas, const BodyFrame& frame, Vec2 uv, float radius, Color iris) {
  const Vec2 c = frame.pixel(uv);
  const float socket = radius * 1.45f;
  canvas.paint(boxAround(c.x - socket, c.y - socket, c.x + socket, c.y + socket),
               [&](float x, float y) {
                 const Vec2 p{x, y};
                 const float r = length(p - c);
                 // A soft shadow around the eyeball, then the ball itself.
                 if (r > radius) {
                   const float s = 1 - smoothstep(radius, socket, r);
                   return Paint{black, 0.28f * s * s};
                 }
                 const float ring = radius * 0.84f, pupil = radius * 0.5f;
                 // 1 from half a radius above the centre upwards, 0.5 at the centre, 0 from half a
                 // radius below.
                 const float lit = clamp01(0.5f - (y - c.y) / radius);
                 Color col = mix(hex(0x101010), hex(0x2a2a2a), lit);
                 if (r < ring) {
                   col = mix(iris * 0.55f, iris, lit + 0.3f * (1 - r / ring));
                   col = mix(col, hex(0x1c1410), smoothstep(ring - 1.2f, ring + 0.4f, r));
                 }
                 col = mix(col, hex(0x050505), smoothstep(pupil + 0.8f, pupil - 0.8f, r));
                 // Two reflections, offset in pixels: a strong one up and towards the snout, and a
                 // weak, smaller one diagonally opposite.
                 const float h1 = length(p - (c + Vec2{radius * 0.28f, -radius * 0.34f}));
                 const float h2 = length(p - (c + Vec2{-radius * 0.3f, radius * 0.3f}));
                 col = mix(col, white, 0.95f * smoothstep(radius * 0.24f, radius * 0.13f, h1));
                 col = mix(col, white, 0.35f * smoothstep(radius * 0.12f, radius * 0.05f, h2));
                 return Paint{col, coverage(r - radius, 1.2f)};
               });
}

void paintGill(Canvas& canvas, const BodyFrame& frame, const std::vector<Vec2>& uv, float width,
               float strength) {
  std::vector<Vec2> points = frame.pixels(uv);
  std::vector<Vec2> behind;
  // Behind means to the left, towards the tail. For width 2.4 the light line is shifted by 3.84
  // pixels; it is drawn first so that the dark line stays whole where they overlap.
  for (const Vec2 p : points) behind.push_back(p + Vec2{-1.6f * width, 0});
  const Stroke light = taperedStroke(behind, width * 0.5f, width * 1.1f);
  const Stroke dark = taperedStroke(points, width * 0.5f, width);
  // Both lines fade out over the first 15% and the last 20% of their length, so they end softly on
  // the body.
  auto fade = [](const StrokeHit& hit) {
    return smoothstep(0, 0.15f, hit.along) * smoothstep(1, 0.8f, hit.along);
  };
  fillStroke(canvas, light, [&](Vec2, const StrokeHit& hit) {
    return Paint{white, 0.45f * strength * fade(hit)};
  });
  fillStroke(canvas, dark, [&](Vec2, const StrokeHit& hit) {
    return Paint{black, strength * fade(hit)};
  });
}

void paintFilament(Canvas& canvas, const BodyFrame& frame, const std::vector<Vec2>& uv,
                   float startRadius, float endRadius, Color color, float alpha) {
  const Stroke stroke = taperedStroke(frame.pixels(uv), startRadius, endRadius);
  fillStroke(canvas, stroke, [&](Vec2, const StrokeHit& hit) {
    // Shades the strand as if round: full colour in the middle, 0.85 of it at across = -1 and 0.65
    // at across = 1.
    return Paint{color * (1 - 0.25f * hit.across * hit.across + 0.1f * -hit.across), alpha};
  });
}

Canvas fishCanvas() {
  return Canvas(fishImageWidth, fishImageHeight);
}

}  // namespace ximo::painter
