// Signed-distance shapes: ellipses, outlines and strokes.
#include "common/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ximo::painter {

namespace {

// At t = 0 the sum reduces to p1 and at t = 1 to p2, so the curve passes through its control
// points. The outer points p0 and p3 only set the slopes at the two ends; at p1 the slope is half
// of p2 - p0.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                 (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

}  // namespace

float ellipseDistance(Vec2 p, Vec2 c, Vec2 r) {
  // Scaling by the radii turns the ellipse into a unit circle; dividing by the gradient in k1
  // brings the result back to pixels. With radii (10, 5), a point 12 to the right of the centre
  // has k0 = 1.2 and k1 = 0.12, giving 1.2 × 0.2 / 0.12 = 2. Both radii must be non-zero.
  const Vec2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
  const float k0 = length(q);
  const float k1 = length(Vec2{q.x / r.x, q.y / r.y});
  // At the very centre the formula would be 0 / 0; the nearest edge there is one smaller radius
  // away.
  if (k1 <= 0) return -std::min(r.x, r.y);
  return k0 * (k0 - 1) / k1;
}

std::vector<Vec2> closedCurve(const std::vector<Vec2>& points, int steps) {
  std::vector<Vec2> out;
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    // Neighbours wrap round the ring; adding n before subtracting 1 keeps the index from going
    // negative at i = 0.
    const Vec2 p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n],
               p3 = points[(i + 2) % n];
    // Each span leaves out its end, which the next span emits as its start. The first point is
    // therefore not repeated at the end, and Outline supplies the closing edge itself.
    for (int s = 0; s < steps; ++s) out.push_back(catmullRom(p0, p1, p2, p3, float(s) / steps));
  }
  return out;
}

std::vector<Vec2> openCurve(const std::vector<Vec2>& points, int steps) {
  std::vector<Vec2> out;
  const int n = static_cast<int>(points.size());
  // Without a span there is nothing to sample. Returning here also keeps points.back() below from
  // being called on an empty list.
  if (n < 2) return points;
  for (int i = 0; i + 1 < n; ++i) {
    const Vec2 p1 = points[i], p2 = points[i + 1];
    // The ends lack an outer neighbour, so one is made by mirroring: p1 = (0, 0) and p2 = (4, 2)
    // give p0 = (-4, -2), and the curve sets off straight towards p2.
    const Vec2 p0 = i > 0 ? points[i - 1] : 2 * p1 - p2;
    const Vec2 p3 = i + 2 < n ? points[i + 2] : 2 * p2 - p1;
    for (int s = 0; s < steps; ++s) out.push_back(catmullRom(p0, p1, p2, p3, float(s) / steps));
  }
  // Sampling stops before t = 1, so the final point is added by hand: 6 points at 8 steps give 5 ×
  // 8 + 1 = 41 samples.
  out.push_back(points.back());
  return out;
}

Outline::Outline(std::vector<Vec2> points) : points_(std::move(points)) {
  const std::size_t n = points_.size();
  inverseLengths_.resize(n);
  left_ = top_ = std::numeric_limits<float>::max();
  right_ = bottom_ = std::numeric_limits<float>::lowest();
  for (std::size_t i = 0; i < n; ++i) {
    // Edge i runs from point i back to point i - 1, the same pairing that distance() walks with i
    // and j; the two must stay in step.
    const Vec2 e = points_[(i + n - 1) % n] - points_[i];
    const float l = dot(e, e);
    // A repeated point makes an edge of no length. Storing 0 makes distance() treat that edge as a
    // single point instead of dividing by zero.
    inverseLengths_[i] = l > 0 ? 1 / l : 0;
    left_ = std::min(left_, points_[i].x);
    right_ = std::max(right_, points_[i].x);
    top_ = std::min(top_, points_[i].y);
    bottom_ = std::max(bottom_, points_[i].y);
  }
}

float Outline::distance(Vec2 p) const {
  const std::size_t n = points_.size();
  if (n < 3) return std::numeric_limits<float>::max();
  float best = std::numeric_limits<float>::max();
  float sign = 1;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 vi = points_[i], vj = points_[j];
    const Vec2 e = vj - vi, w = p - vi;
    // Clamping the projection keeps the nearest point on the edge, and b leads from there to p.
    // Squared lengths are compared, so one square root at the end is enough.
    const Vec2 b = w - e * clamp01(dot(w, e) * inverseLengths_[i]);
    best = std::min(best, dot(b, b));
    // The sign flips for each edge that crosses the row of p on one side of it, whichever way the
    // edge runs; an odd number of flips means inside. Using >= at one end and < at the other
    // counts a shared corner once.
    const bool c0 = p.y >= vi.y, c1 = p.y<vj.y, c2 = e.x * w.y> e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
  }
  return sign * std::sqrt(best);
}

Box Outline::bounds(float margin) const {
  return boxAround(left_, top_, right_, bottom_, margin);
}

DistanceField::DistanceField(const Outline& outline, Box box, float limit) : box_(box) {
  const int width = box.x1 - box.x0, height = box.y1 - box.y0;
  // Everything starts as outside and far away, which is also the answer for fewer than three
  // points.
  values_.assign(static_cast<std::size_t>(width) * height, limit);
  const std::vector<Vec2>& points = outline.points();
  const std::size_t n = points.size();
  if (n < 3) return;
  auto segmentDistance = [](Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 e = b - a, w = p - a;
    const float l = dot(e, e);
    const Vec2 q = w - e * (l > 0 ? clamp01(dot(w, e) / l) : 0.0f);
    return length(q);
  };
  constexpr int tile = 16;
  // No pixel centre lies further from its tile's centre than half the tile's diagonal, about 11.3.
  // An edge within `limit` of a pixel is therefore within limit + 11.3 of the centre, or 59.3 for
  // a limit of 48.
  const float reach = limit + tile * 0.7072f;
  const int tileRows = (height + tile - 1) / tile;
  // Bands are whole rows of tiles, so threads write separate parts of values_, and each band has
  // its own scratch lists. The column count stands for the work in a tile row: a width of 256
  // counts as 16384.
  parallelRows(0, tileRows, static_cast<long>(width) * tile * 4, [&](int firstTile, int lastTile) {
    std::vector<std::size_t> near;
    std::vector<float> crossings;
    for (int ty = firstTile; ty < lastTile; ++ty) {
      const int y0 = box.y0 + ty * tile, y1 = std::min(y0 + tile, box.y1);
      // Distances: per tile, only the edges that can be within `limit` of it.
      for (int x0 = box.x0; x0 < box.x1; x0 += tile) {
        const int x1 = std::min(x0 + tile, box.x1);
        const Vec2 centre{0.5f * (x0 + x1), 0.5f * (y0 + y1)};
        near.clear();
        for (std::size_t i = 0; i < n; ++i) {
          if (segmentDistance(centre, points[i], points[(i + 1) % n]) < reach) near.push_back(i);
        }
        // These pixels keep `limit`; the sign pass below still visits them, so deep inside they
        // become -limit.
        if (near.empty()) continue;
        for (int y = y0; y < y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            float best = limit;
            for (const std::size_t i : near) {
              best = std::min(best, segmentDistance(p, points[i], points[(i + 1) % n]));
            }
            values_[static_cast<std::size_t>(y - box.y0) * width + (x - box.x0)] = best;
          }
        }
      }
      // Signs: a pixel is inside when an odd number of edges cross its row to its left.
      for (int y = y0; y < y1; ++y) {
        const float yc = y + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
          const Vec2 a = points[i], b = points[(i + 1) % n];
          // The half-open test counts a corner once and skips level edges, so the division below
          // never meets a zero height.
          if ((a.y <= yc) != (b.y <= yc))
            crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // With the crossings sorted, one sweep serves the whole row. Crossings at 3.2 and 7.8 make
        // pixels 3 to 7 negative, as their centres run from 3.5 to 7.5.
        std::size_t passed = 0;
        for (int x = box.x0; x < box.x1; ++x) {
          while (passed < crossings.size() && crossings[passed] < x + 0.5f) ++passed;
          if (passed % 2 == 1)
            values_[static_cast<std::size_t>(y - box.y0) * width + (x - box.x0)] *= -1;
        }
      }
    }
  });
}

Stroke::Stroke(std::vector<StrokePoint> points) : points_(std::move(points)) {
  left_ = top_ = std::numeric_limits<float>::max();
  right_ = bottom_ = std::numeric_limits<float>::lowest();
  for (const auto& p : points_) {
    left_ = std::min(left_, p.at.x - p.radius);
    right_ = std::max(right_, p.at.x + p.radius);
    top_ = std::min(top_, p.at.y - p.radius);
    bottom_ = std::max(bottom_, p.at.y + p.radius);
  }
}

StrokeHit Stroke::nearest(Vec2 p) const {
  // A single point counts as one segment, whose far end is clamped back to the point itself, so it
  // acts as a disc.
  std::vector<std::size_t> all(points_.size() > 1 ? points_.size() - 1 : points_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  return nearest(p, all);
}

StrokeHit Stroke::nearest(Vec2 p, const std::vector<std::size_t>& segments) const {
  StrokeHit hit{std::numeric_limits<float>::max(), 0, 0, {0, 1}};
  const std::size_t n = points_.size();
  if (n == 0) return hit;
  const float last = n > 1 ? static_cast<float>(n - 1) : 1;
  for (const std::size_t i : segments) {
    const StrokePoint& a = points_[i];
    const StrokePoint& b = points_[std::min(i + 1, n - 1)];
    const Vec2 e = b.at - a.at, w = p - a.at;
    const float l = dot(e, e);
    const float t = l > 0 ? clamp01(dot(w, e) / l) : 0;
    const Vec2 offset = w - e * t;
    const float radius = mix(a.radius, b.radius, t);
    const float d = length(offset) - radius;
    if (d < hit.distance) {
      // The offset is signed by its side of the segment. For e = (10, 0), w = (5, 2) and radius 4,
      // the distance is -2, across is 0.5 and the normal is (0, 1).
      const float side = l > 0 ? cross(e, w) / std::sqrt(l) : length(offset);
      const Vec2 normal = l > 0 ? Vec2{-e.y, e.x} * (1 / std::sqrt(l)) : Vec2{0, 1};
      hit = {d, (static_cast<float>(i) + t) / last, radius > 0 ? side / radius : 0, normal};
    }
  }
  return hit;
}

void Stroke::segmentsNearRow(float y, float margin, std::vector<std::size_t>& segments, float& left,
                             float& right) const {
  segments.clear();
  left = std::numeric_limits<float>::max();
  right = std::numeric_limits<float>::lowest();
  const std::size_t n = points_.size();
  const std::size_t count = n > 1 ? n - 1 : n;
  for (std::size_t i = 0; i < count; ++i) {
    const StrokePoint& a = points_[i];
    const StrokePoint& b = points_[std::min(i + 1, n - 1)];
    // The larger end radius is used for the whole segment, so the test may keep a segment that
    // misses the row but does not drop one that reaches it.
    const float reach = std::max(a.radius, b.radius) + margin;
    if (y < std::min(a.at.y, b.at.y) - reach || y > std::max(a.at.y, b.at.y) + reach) continue;
    segments.push_back(i);
    left = std::min(left, std::min(a.at.x, b.at.x) - reach);
    right = std::max(right, std::max(a.at.x, b.at.x) + reach);
  }
}

Box Stroke::bounds(float margin) const {
  return boxAround(left_, top_, right_, bottom_, margin);
}

Stroke taperedStroke(const std::vector<Vec2>& points, float startRadius, float endRadius,
                     int steps) {
  const std::vector<Vec2> curve = openCurve(points, steps);
  std::vector<StrokePoint> out;
  // Progress goes by sample index, not by length along the curve. The floor of 1 avoids 0 / 0 for
  // a single point.
  const float last = static_cast<float>(std::max<std::size_t>(curve.size() - 1, 1));
  for (std::size_t i = 0; i < curve.size(); ++i) {
    out.push_back({curve[i], mix(startRadius, endRadius, static_cast<float>(i) / last)});
  }
  return Stroke(std::move(out));
}

}  // namespace ximo::painter
