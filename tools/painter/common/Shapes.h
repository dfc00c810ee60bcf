// Shapes measured by signed distance (pixels, negative inside): ellipses, closed outlines built
// from smooth curves, and tapered strokes along open curves.
#pragma once

#include <cmath>
#include <vector>

#include "common/Canvas.h"
#include "common/Math.h"

namespace ximo::painter {

// Approximate signed distance to the ellipse of centre c and radii r.
float ellipseDistance(Vec2 p, Vec2 c, Vec2 r);

// Catmull-Rom curves through the given points, sampled `steps` times per span.
std::vector<Vec2> closedCurve(const std::vector<Vec2>& points, int steps = 10);
std::vector<Vec2> openCurve(const std::vector<Vec2>& points, int steps = 10);

// A closed polygon (usually a sampled curve).
class Outline {
 public:
  explicit Outline(std::vector<Vec2> points);
  float distance(Vec2 p) const;
  Box bounds(float margin = 2) const;
  const std::vector<Vec2>& points() const { return points_; }

 private:
  std::vector<Vec2> points_;
  std::vector<float> inverseLengths_;  // 1 / |edge|² per edge ending at point i
  float left_, top_, right_, bottom_;
};

// The signed distances of an outline at the pixel centres of a box: exact within `limit` pixels
// of the edge, ±limit beyond. Much cheaper than asking the outline pixel by pixel.
class DistanceField {
 public:
  DistanceField(const Outline& outline, Box box, float limit);
  float at(int x, int y) const {
    return values_[static_cast<std::size_t>(y - box_.y0) * (box_.x1 - box_.x0) + (x - box_.x0)];
  }

 private:
  Box box_;
  std::vector<float> values_;
};

struct StrokePoint {
  Vec2 at;
  float radius;
};

// Where a point lies relative to a stroke.
struct StrokeHit {
  float distance;  // to the stroke's edge, negative inside
  float along;     // 0 at the first point … 1 at the last, by point index
  float across;    // -1 … 1 across the stroke (offset from the centre line / radius)
  Vec2 side;       // unit direction on the picture in which `across` grows
};

// A tube of varying radius along a polyline.
class Stroke {
 public:
  explicit Stroke(std::vector<StrokePoint> points);
  StrokeHit nearest(Vec2 p) const;
  // The same, looking only at the listed segments (segment i joins point i and i + 1).
  StrokeHit nearest(Vec2 p, const std::vector<std::size_t>& segments) const;
  // The segments that can reach row y (pixel centre) within `margin`, and the columns they span.
  void segmentsNearRow(float y, float margin, std::vector<std::size_t>& segments, float& left,
                       float& right) const;
  Box bounds(float margin = 2) const;
  const std::vector<StrokePoint>& points() const { return points_; }

 private:
  std::vector<StrokePoint> points_;
  float left_, top_, right_, bottom_;
};

// A stroke along a smooth curve through `points`, its radius easing from `startRadius` to
// `endRadius`.
Stroke taperedStroke(const std::vector<Vec2>& points, float startRadius, float endRadius,
                     int steps = 8);

}  // namespace ximo::painter

namespace ximo::painter {

// Paints an outline: shade(point, signedDistance) gives the colour and opacity inside; the edge
// is anti-aliased over `soft` pixels.
// Distances beyond `limit` pixels from the edge are reported as ±limit.
template <class Shade>
void fillOutline(Canvas& canvas, const Outline& outline, Shade&& shade, float soft = 1,
                 float limit = 48) {
  const Box box = canvas.clip(outline.bounds(soft + 1));
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  const DistanceField field(outline, box, limit);
  canvas.paint(box, [&](float x, float y) {
    const Vec2 p{x, y};
    const float d = field.at(static_cast<int>(x), static_cast<int>(y));
    if (d > soft) return Paint{};
    Paint paint = shade(p, d);
    paint.alpha *= coverage(d, soft);
    return paint;
  });
}

// Paints a stroke: shade(point, hit) gives the colour and opacity inside. Each row only visits
// the columns and segments that can reach it, so long thin strokes stay cheap.
template <class Shade>
void fillStroke(Canvas& canvas, const Stroke& stroke, Shade&& shade, float soft = 1) {
  const Box box = canvas.clip(stroke.bounds(soft + 1));
  parallelRows(box.y0, box.y1, (box.x1 - box.x0) / 4, [&](int first, int last) {
    std::vector<std::size_t> segments;
    for (int y = first; y < last; ++y) {
      float left, right;
      stroke.segmentsNearRow(y + 0.5f, soft + 1, segments, left, right);
      if (segments.empty()) continue;
      const int x0 = std::max(box.x0, static_cast<int>(std::floor(left)));
      const int x1 = std::min(box.x1, static_cast<int>(std::ceil(right)) + 1);
      for (int x = x0; x < x1; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        const StrokeHit hit = stroke.nearest(p, segments);
        if (hit.distance > soft) continue;
        Paint paint = shade(p, hit);
        canvas.blend(x, y, paint.color, paint.alpha * coverage(hit.distance, soft));
      }
    }
  });
}

}  // namespace ximo::painter
