// Builds tube and band surfaces as rings of vertices stitched into triangles, with skin weights
// and finishes taken from their placement.
#include "swimmer/Surfaces.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ximo::painter::swimmer {
namespace {

// Rings this close either side of a seam keep the colour change sharp.
constexpr float seamGap = 0.006f;

// `at` is scaled and added like the sizes, so sectionAt can take slopes and blends of whole
// sections.
Section operator*(const Section& a, float s) {
  return {a.at * s, a.up * s, a.down * s, a.side * s, a.lift * s, a.square * s};
}
Section operator+(const Section& a, const Section& b) {
  return {a.at + b.at,     a.up + b.up,     a.down + b.down,
          a.side + b.side, a.lift + b.lift, a.square + b.square};
}

// Catmull-Rom through the sections, held constant beyond the first and last.
Section sectionAt(const std::vector<Section>& sections, float at) {
  assert(!sections.empty());
  const int n = static_cast<int>(sections.size());
  // Besides holding the ends constant, these returns guarantee that the search below stops at a
  // later key and that h is above zero. The sections must be in ascending order of `at`.
  if (at <= sections.front().at) return sections.front();
  if (at >= sections.back().at) return sections.back();
  int i = 0;
  while (sections[static_cast<size_t>(i + 1)].at < at) ++i;
  // Clamping repeats the end keys, so the slope at the first or last section is that of its single
  // neighbouring interval.
  auto key = [&](int k) { return sections[static_cast<size_t>(std::clamp(k, 0, n - 1))]; };
  auto slope = [&](int k) {
    const Section a = key(k - 1), b = key(k + 1);
    return b.at > a.at ? (b + a * -1) * (1 / (b.at - a.at)) : Section{0, 0, 0, 0, 0, 0};
  };
  const Section p0 = key(i), p1 = key(i + 1);
  const float h = p1.at - p0.at, s = (at - p0.at) / h, s2 = s * s, s3 = s2 * s;
  // The factor h turns slopes per unit of length into slopes per interval. Halfway, at s = 0.5,
  // the keys weigh 0.5 each and the slopes h / 8 and -h / 8.
  return p0 * (2 * s3 - 3 * s2 + 1) + slope(i) * (h * (s3 - 2 * s2 + s)) + p1 * (-2 * s3 + 3 * s2) +
         slope(i + 1) * (h * (s3 - s2));
}

Influence influenceAt(const Placement& placement, float at) {
  const auto& keys = placement.bones;
  assert(!keys.empty());
  if (at <= keys.front().first) return {keys.front().second, keys.front().second, 0};
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    if (at <= keys[i + 1].first) {
      const float blend = (at - keys[i].first) / (keys[i + 1].first - keys[i].first);
      return {keys[i].second, keys[i + 1].second, blend};
    }
  }
  return {keys.back().second, keys.back().second, 0};
}

// The three arrays grow together, so one index serves them all. `at` is the position along the
// surface's own axis, before `place` moves the vertex.
uint32_t addVertex(SkinnedMesh& mesh, const Placement& placement, Vec3 local, float at) {
  mesh.rest.push_back(apply(placement.place, local));
  mesh.influences.push_back(influenceAt(placement, at));
  mesh.finishes.push_back(at < placement.seam ? placement.near : placement.far);
  return static_cast<uint32_t>(mesh.rest.size() - 1);
}

// The corner order decides which way the face normals computed in skin() point.
void addTriangle(SkinnedMesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// One axial station of a tube: where it is and how much of the section's size it keeps.
struct Ring {
  // `sectionAt` stays at the edge of the body for rings on a cap, which shrink that one section by
  // `scale`.
  float at, scale, sectionAt;
};

std::vector<Ring> ringsOf(const TubeShape& shape, float seam) {
  const float bodyStart = shape.start + shape.startCap, bodyEnd = shape.end - shape.endCap;
  std::vector<Ring> rings;
  // Starting at 1 leaves out the pole, which addTube adds as a single vertex, and stopping before
  // capRings leaves out the body's first ring. With capRings = 4 each end gets three rings, the
  // middle one scaled by 0.71.
  for (int j = 1; j < shape.capRings; ++j) {
    const float angle = 0.5f * pi * static_cast<float>(j) / static_cast<float>(shape.capRings);
    rings.push_back({bodyStart - shape.startCap * std::cos(angle), std::sin(angle), bodyStart});
  }
  // The spacing is stretched to fit whole steps: a body of length 1 at spacing 0.3 gets 3 steps of
  // 0.33. When the caps meet, steps is 0 and a single ring remains.
  const int steps =
      std::max(0, static_cast<int>(std::lround((bodyEnd - bodyStart) / shape.spacing)));
  for (int j = 0; j <= steps; ++j) {
    const float t = steps == 0 ? 0 : static_cast<float>(j) / static_cast<float>(steps);
    const float at = mix(bodyStart, bodyEnd, t);
    rings.push_back({at, 1, at});
  }
  // Counting down keeps the stations ascending towards the end pole.
  for (int j = shape.capRings - 1; j >= 1; --j) {
    const float angle = 0.5f * pi * static_cast<float>(j) / static_cast<float>(shape.capRings);
    rings.push_back({bodyEnd + shape.endCap * std::cos(angle), std::sin(angle), bodyEnd});
  }
  // The default infinite seam fails this test. Otherwise one ring lands on each side, and the
  // finish changes within 0.012 units.
  if (seam > bodyStart && seam < bodyEnd) {
    for (float at : {seam - seamGap, seam + seamGap}) rings.push_back({at, 1, at});
    // addTube stitches each ring to the next in the list, so the order must follow the axis.
    std::sort(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) { return a.at < b.at; });
    // Drop stations that crowd the seam pair.
    std::erase_if(rings, [&](const Ring& r) {
      // The lower bound spares the seam pair itself. At spacing 0.1, rings between 0.009 and 0.04
      // from the seam go.
      return std::abs(r.at - seam) > seamGap * 1.5f && std::abs(r.at - seam) < shape.spacing * 0.4f;
    });
  }
  return rings;
}

}  // namespace

// Vertices are laid out as start pole, rings, end pole, and the index arithmetic below depends on
// that order.
void addTube(SkinnedMesh& mesh, const TubeShape& shape, const Placement& placement) {
  const std::vector<Ring> rings = ringsOf(shape, placement.seam);
  const Section first = sectionAt(shape.sections, shape.start + shape.startCap);
  const Section last = sectionAt(shape.sections, shape.end - shape.endCap);
  const uint32_t startPole = addVertex(mesh, placement, {shape.start, first.lift, 0}, shape.start);
  const uint32_t firstRing = static_cast<uint32_t>(mesh.rest.size());
  const int segments = shape.segments;
  for (const Ring& ring : rings) {
    const Section s = sectionAt(shape.sections, ring.sectionAt);
    // An exponent of 2 gives power 1, a plain ellipse; 4 gives 0.5, which pushes the 45-degree
    // point from 0.71 out to 0.84 of each semi-axis.
    const float power = 2 / s.square;
    for (int k = 0; k < segments; ++k) {
      // Angle 0 points along +y and turns towards +z, anticlockwise seen from +x.
      const float angle = 2 * pi * static_cast<float>(k) / static_cast<float>(segments);
      const float c = std::cos(angle), n = std::sin(angle);
      // pow of a negative base with a fractional power is not a number, so the sign is put back
      // afterwards.
      const float y = std::copysign(std::pow(std::abs(c), power), c) * (c >= 0 ? s.up : s.down);
      const float z = std::copysign(std::pow(std::abs(n), power), n) * s.side;
      // `scale` leaves the lift alone, so the cap closes around the section's centre, where the
      // pole sits.
      addVertex(mesh, placement, {ring.at, s.lift + y * ring.scale, z * ring.scale}, ring.at);
    }
  }
  const uint32_t endPole = addVertex(mesh, placement, {shape.end, last.lift, 0}, shape.end);

  auto at = [&](size_t ring, int k) {
    return firstRing + static_cast<uint32_t>(ring * static_cast<size_t>(segments)) +
           static_cast<uint32_t>(k % segments);
  };
  for (int k = 0; k < segments; ++k) {
    // This fan faces -x, so it runs round the ring in the opposite direction to the one at the end
    // pole.
    addTriangle(mesh, startPole, at(0, k + 1), at(0, k));
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
      addTriangle(mesh, at(r, k), at(r, k + 1), at(r + 1, k + 1));
      addTriangle(mesh, at(r, k), at(r + 1, k + 1), at(r + 1, k));
    }
    addTriangle(mesh, endPole, at(rings.size() - 1, k), at(rings.size() - 1, k + 1));
  }
}

void addBand(SkinnedMesh& mesh, const BandShape& shape, const Placement& placement) {
  const size_t count = shape.loop.size();
  assert(count >= 3 && shape.outward.size() == count);
  const uint32_t first = static_cast<uint32_t>(mesh.rest.size());
  for (size_t i = 0; i < count; ++i) {
    // The neighbours wrap round the loop; adding count before subtracting 1 keeps the unsigned
    // index from underflowing at i = 0.
    const Vec3 tangent =
        normalize(shape.loop[(i + 1) % count] - shape.loop[(i + count - 1) % count]);
    // Removing the part along the loop makes `out` square to the tangent, so `across` has unit
    // length. Reversing the loop flips both tangent and `across`, and the faces still point
    // outward.
    const Vec3 out = normalize(shape.outward[i] - tangent * dot(shape.outward[i], tangent));
    const Vec3 across = cross(tangent, out);
    for (int k = 0; k < shape.segments; ++k) {
      const float angle = 2 * pi * static_cast<float>(k) / static_cast<float>(shape.segments);
      const Vec3 offset =
          out * (shape.thickness * std::cos(angle)) + across * (shape.width * std::sin(angle));
      // The constant axial position 0 gives the whole band one finish and one bone influence.
      addVertex(mesh, placement, shape.loop[i] + offset, 0);
    }
  }
  const uint32_t segments = static_cast<uint32_t>(shape.segments);
  auto at = [&](size_t i, uint32_t k) {
    // Wrapping i joins the last cross-section to the first, so the band needs no poles.
    return first + static_cast<uint32_t>(i % count) * segments + k % segments;
  };
  for (size_t i = 0; i < count; ++i) {
    for (uint32_t k = 0; k < segments; ++k) {
      addTriangle(mesh, at(i, k), at(i, k + 1), at(i + 1, k + 1));
      addTriangle(mesh, at(i, k), at(i + 1, k + 1), at(i + 1, k));
    }
  }
}

}  // namespace ximo::painter::swimmer
