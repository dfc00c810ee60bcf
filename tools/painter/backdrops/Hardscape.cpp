// Faceted rocks and driftwood.
#include "backdrops/Hardscape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Noise.h"
#include "common/Shapes.h"

namespace ximo::painter {

namespace {

struct Facet {
  Vec2 slope;    // how fast the surface falls away towards the viewer per pixel, in x and y
  float offset;  // height of the facet at the rock's centre
};

}  // namespace

void paintRock(Canvas& canvas, const Water& water, Vec2 foot, float size, float height,
               const RockLook& look, unsigned seed, float haze) {
  Random random(seed);
  const Noise rough(seed + 1), strata(seed + 2), stain(seed + 3);
  const float h = static_cast<float>(canvas.height());
  const Vec2 centre = foot + Vec2{0, -height * 0.45f};
  // Facets face all round; their offsets set where each cuts the outline. The bottom facet is
  // flat so the rock sits on the floor.
  std::vector<Facet> facets;
  for (int i = 0; i < look.facets; ++i) {
    const float angle = 2 * pi * (i + random.uniform(-0.3f, 0.3f)) / look.facets;
    const Vec2 dir{std::cos(angle), std::sin(angle) * 0.9f - 0.1f};
    const float reach = length(Vec2{dir.x * size * 0.5f, dir.y * height * 0.55f});
    const float steep = random.uniform(0.7f, 1.6f);
    facets.push_back({dir * (steep / std::max(reach, 1.0f)), steep * random.uniform(0.85f, 1.05f)});
  }
  const float base = foot.y;
  canvas.paint(
      boxAround(centre.x - size * 0.7f, centre.y - height * 0.8f, centre.x + size * 0.7f, base + 2),
      [&](float x, float y) {
        const Vec2 p = Vec2{x, y} - centre;
        const float bump = look.roughness * rough.fbm(x / 26, y / 26, 3);
        float z = 1e9f;
        Vec2 slope{};
        for (const Facet& f : facets) {
          const float fz = f.offset - dot(f.slope, p);
          if (fz < z) {
            z = fz;
            slope = f.slope;
          }
        }
        z += bump * 0.12f;
        // Pixels from the outline: the facet height over its slope, or the floor.
        const float inside = std::min(z / std::max(length(slope), 1e-5f), base - y);
        if (inside < -1) return Paint{};
        // Facet normal: the surface tilts towards -slope.
        const float k = std::max(size, height) * 0.5f;
        const float nx = slope.x * k, ny = slope.y * k;
        const float nl = std::sqrt(nx * nx + ny * ny + 1);
        const float diffuse = std::max(0.0f, (-0.32f * nx - 0.78f * ny + 0.54f) / nl);
        Color c = mix(look.dark, look.color, 0.1f + 0.9f * diffuse * diffuse) * (1 + 0.5f * bump);
        // Fine layered lines and stains, and dark cracks along the noise ridges.
        const float layers = std::sin((y + 0.35f * x + 30 * strata(x / 90, y / 90)) / 3.2f);
        c = c * (1 - look.strata * 0.5f * smoothstep(0.75f, 1.0f, layers));
        c = mix(c, look.dark, 0.35f * smoothstep(0.3f, 0.6f, stain.fbm(x / 60, y / 60, 3)));
        // Contact shade along the base.
        c = c * (1 - 0.45f * smoothstep(height * 0.25f, 0.0f, base - y));
        return Paint{water.haze(c, y / h, haze), coverage(-inside, 1.2f)};
      });
}

void paintDriftwood(Canvas& canvas, const Water& water, const std::vector<WoodBranch>& branches,
                    Color color, unsigned seed, float haze) {
  const Noise grain(seed), fissures(seed + 1), weather(seed + 2);
  const float h = static_cast<float>(canvas.height());
  const Color bleached = mix(color, hex(0xa8a496), 0.55f);
  // Light from above and a little from the left and the front.
  const Vec2 lightOnPicture{-0.3f, -0.72f};
  const float lightTowardsViewer = 0.62f;
  Random random(seed + 3);
  for (const WoodBranch& branch : branches) {
    const float tip = std::max(1.5f, branch.radius * 0.12f);
    const Stroke stroke = taperedStroke(branch.path, branch.radius, tip, 10);
    float total = 0;
    for (std::size_t i = 1; i < branch.path.size(); ++i)
      total += length(branch.path[i] - branch.path[i - 1]);
    // A soft shade around the branch separates it from the wood and water behind it.
    const Stroke shade =
        taperedStroke(branch.path, branch.radius + 7, std::max(4.0f, branch.radius * 0.3f), 10);
    fillStroke(
        canvas, shade,
        [&](Vec2 p, const StrokeHit& hit) {
          return Paint{water.haze(color * 0.2f, p.y / h, haze),
                       0.3f * smoothstep(0.0f, -8.0f, hit.distance)};
        },
        4);
    // A knot where a side shoot broke off: its place along and across the branch.
    const float knotAt = random.uniform(0.25f, 0.7f), knotSide = random.uniform(-0.4f, 0.4f);
    fillStroke(canvas, stroke, [&](Vec2 p, const StrokeHit& hit) {
      const float a = std::clamp(hit.across, -1.0f, 1.0f);
      const float nz = std::sqrt(std::max(0.0f, 1 - a * a));
      const float s = hit.along * total;  // pixels along the branch
      // Round-tube light: the side towards the light is lit, the underside falls into shade.
      const float diffuse = a * dot(hit.side, lightOnPicture) + nz * lightTowardsViewer;
      const float lit = clamp01(0.5f + 0.6f * diffuse);
      // Weathered silver patches on the exposed upper side, dark bark in the hollows.
      const float worn = smoothstep(0.05f, 0.45f, weather.fbm(s / 90, a * 1.5f, 3)) * lit;
      Color c = mix(color, bleached, 0.8f * worn);
      // Grain: fine lines along the branch that bend round the knot, about one per three pixels
      // of radius so thin shoots do not alias.
      const float radius = mix(branch.radius, tip, hit.along);
      const Vec2 fromKnot{(hit.along - knotAt) * total / branch.radius, a - knotSide};
      const float swirl = 1.6f * std::exp(-dot(fromKnot, fromKnot) * 1.2f);
      const float lines = std::sin((a + swirl * fromKnot.y) * std::clamp(radius / 3, 3.0f, 15.0f) +
                                   4 * grain(s / 80, a * 2));
      c = c * (1 - 0.16f * smoothstep(0.3f, 1.0f, lines));
      // Deep fissures in the bark, long and narrow, where the wood is thick enough to show them.
      const float crack = std::fabs(fissures(s / 150, a * 3.5f));
      c = mix(c, color * 0.25f,
              0.8f * smoothstep(0.09f, 0.02f, crack) * nz * smoothstep(10.0f, 22.0f, radius));
      // The knot itself: a dark ring with a lighter core.
      const float knot = std::sqrt(dot(fromKnot, fromKnot));
      c = mix(c, color * 0.35f, smoothstep(0.55f, 0.35f, knot) * smoothstep(0.1f, 0.3f, knot));
      c = c * (0.35f + 0.85f * lit) * (1 - 0.25f * (1 - nz) * (1 - nz));
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
  }
}

}  // namespace ximo::painter
