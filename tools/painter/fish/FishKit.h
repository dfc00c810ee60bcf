// The pieces every fish picture is built from: body coordinates tied to the species' body
// ellipse, a shaded body, fins with rays, an eye and a gill line. Pictures face right.
#pragma once

#include <functional>
#include <vector>

#include "common/Canvas.h"
#include "common/Shapes.h"
#include "model/Species.h"

namespace ximo::painter {

// Body coordinates: u runs from -1 at the rear of the body ellipse to 1 at its front (the
// snout), v from -1 at its top (the back) to 1 at its bottom (the belly).
class BodyFrame {
 public:
  explicit BodyFrame(Species species);
  Vec2 pixel(Vec2 uv) const { return centre_ + Vec2{uv.x * radii_.x, uv.y * radii_.y}; }
  Vec2 body(Vec2 pixel) const {
    return {(pixel.x - centre_.x) / radii_.x, (pixel.y - centre_.y) / radii_.y};
  }
  std::vector<Vec2> pixels(const std::vector<Vec2>& uv) const;
  // Pixels per body unit across (x) and up-down (y).
  Vec2 radii() const { return radii_; }

 private:
  Vec2 centre_, radii_;
};

// A closed smooth outline through points in body coordinates.
Outline bodyOutline(const BodyFrame& frame, const std::vector<Vec2>& uv);

// Colour at a point, given in body coordinates and in pixels (for isotropic textures).
using Pattern = std::function<Color(Vec2 uv, Vec2 pixel)>;

// How the body is lit: light from above, a darker back, a lighter belly, a soft sheen along the
// upper flank, a rim that darkens where the body turns away, and faint scales.
struct BodyLight {
  float back = 0.28f;      // darkening at the top of the body
  float belly = 0.1f;      // lightening at the bottom
  float sheen = 0.18f;     // white added along the upper flank
  float rim = 0.3f;        // darkening at the outline
  float rimWidth = 0.25f;  // rim width, in body units of v
  float scales = 0.06f;    // contrast of the scale edges
  float scaleSize = 9;     // pixels
};

void paintBody(Canvas& canvas, const BodyFrame& frame, const Outline& outline,
               const Pattern& pattern, const BodyLight& light = {});

struct Fin {
  std::vector<Vec2> outline{};  // body coordinates
  Vec2 root{};                  // where the rays spread from, body coordinates
  Color base{}, tip{};          // colour at the root and at the far edge
  float alpha = 0.85f, tipAlpha = 0.55f;
  float raySpacing = 0.07f;  // radians between rays
  float rayShade = 0.22f;    // how much darker the rays are than the membrane
  Color edge{};
  float edgeWidth = 0;  // pixels of a margin in `edge` colour; 0 for none
  float edgeAlpha = 1;
  Pattern pattern{};  // when set, replaces the root-to-tip gradient
  // The membrane thins out towards the rim: over the last `rimWidth` pixels its opacity falls
  // to `rimAlpha` times what it is further in (a coloured margin keeps a little more).
  float rimWidth = 14;
  float rimAlpha = 0.3f;
};

void paintFin(Canvas& canvas, const BodyFrame& frame, const Fin& fin);

// An eye at a point of body coordinates, `radius` pixels, with a coloured iris ring.
void paintEye(Canvas& canvas, const BodyFrame& frame, Vec2 uv, float radius, Color iris);

// The edge of the gill cover: a dark line along the curve with a light line just behind it.
void paintGill(Canvas& canvas, const BodyFrame& frame, const std::vector<Vec2>& uv, float width,
               float strength = 0.35f);

// A thin tapered filament (barbel, fin streamer) along a curve in body coordinates.
void paintFilament(Canvas& canvas, const BodyFrame& frame, const std::vector<Vec2>& uv,
                   float startRadius, float endRadius, Color color, float alpha = 1);

// A fresh transparent canvas of the fish image size.
Canvas fishCanvas();

}  // namespace ximo::painter
