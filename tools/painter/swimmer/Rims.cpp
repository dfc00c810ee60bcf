// The figure's side view rasterized into a coverage grid, then probed a little beyond each vertex.
#include "swimmer/Rims.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ximo::painter::swimmer {
namespace {

// Grid cells per body unit, and the probe distances beyond a vertex (body units; at the close
// lens one unit is about 30 pixels of a 1400-pixel view, so the probes reach two to five pixels
// beyond the vertex).
constexpr float cellsPerUnit = 48;
constexpr std::array<float, 3> probes{0.06f, 0.11f, 0.17f};

// A grid over the view along z, where a cell is set once its centre falls inside any projected
// triangle. Depth is dropped, so an arm in front of the torso merges with it and the arm's edge
// there counts as covered.
class Footprint {
 public:
  explicit Footprint(const std::vector<Vec3>& points) {
    float right = lowX_, top = lowY_;
    for (const Vec3& p : points) {
      lowX_ = std::min(lowX_, p.x);
      lowY_ = std::min(lowY_, p.y);
      right = std::max(right, p.x);
      top = std::max(top, p.y);
    }
    // The margin of one unit keeps probes, which reach at most 0.17, inside the grid. The low
    // corner moves first because both sizes are measured from it: points from x = -1 to 2 give
    // lowX_ = -2 and 5 * 48 + 1 = 241 columns.
    lowX_ -= 1, lowY_ -= 1;
    width_ = static_cast<int>((right + 1 - lowX_) * cellsPerUnit) + 1;
    height_ = static_cast<int>((top + 1 - lowY_) * cellsPerUnit) + 1;
    covered_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  }

  void fill(Vec3 a, Vec3 b, Vec3 c) {
    const float ax = column(a.x), ay = row(a.y), bx = column(b.x), by = row(b.y), cx = column(c.x),
                cy = row(c.y);
    const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    // A triangle seen edge-on covers no cells and would divide by zero below.
    if (std::abs(area) < 1e-9f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // u and v are the weights of corners a and b. Dividing by the signed area makes them
        // positive inside for either winding, so faces turned away from the viewer are filled too.
        const float u = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
        const float v = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
        if (u >= 0 && v >= 0 && u + v <= 1) covered_[index(x, y)] = 1;
      }
    }
  }

  bool covers(float x, float y) const {
    const int cx = static_cast<int>(column(x)), cy = static_cast<int>(row(y));
    if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return false;
    return covered_[index(cx, cy)] != 0;
  }

 private:
  float column(float x) const { return (x - lowX_) * cellsPerUnit; }
  float row(float y) const { return (y - lowY_) * cellsPerUnit; }
  size_t index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  float lowX_ = 0, lowY_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> covered_;
};

}  // namespace

std::vector<float> silhouetteShares(const std::vector<uint32_t>& triangles,
                                    const PosedMesh& posed) {
  Footprint footprint(posed.positions);
  // Every triangle must be in the grid before the first probe, since any part of the body may lie
  // beyond a vertex.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    footprint.fill(posed.positions[triangles[t]], posed.positions[triangles[t + 1]],
                   posed.positions[triangles[t + 2]]);
  }
  std::vector<float> shares;
  shares.reserve(posed.positions.size());
  for (size_t v = 0; v < posed.positions.size(); ++v) {
    const Vec3 p = posed.positions[v], n = posed.normals[v];
    const float across = std::hypot(n.x, n.y);
    // A normal pointing along z has no direction across the view to probe, so the vertex takes the
    // full share.
    if (across < 1e-3f) {
      shares.push_back(1);
      continue;
    }
    int open = 0;
    for (float reach : probes) {
      // Dividing by `across` makes the step full length however far the normal tilts: (0.6, 0,
      // 0.8) probes at x + 0.06, 0.11 and 0.17. Two open probes of three give a share of 0.67.
      if (!footprint.covers(p.x + n.x / across * reach, p.y + n.y / across * reach)) ++open;
    }
    shares.push_back(static_cast<float>(open) / static_cast<float>(probes.size()));
  }
  return shares;
}

}  // namespace ximo::painter::swimmer
