// Faceted rocks and driftwood.
#include "backdrops/Hardscape.h"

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
  const Noise grain(seed), knots(seed + 1);
  const float h = static_cast<float>(canvas.height());
  for (const WoodBranch& branch : branches) {
    const Stroke stroke =
        taperedStroke(branch.path, branch.radius, std::max(1.5f, branch.radius * 0.12f), 10);
    float total = 0;
    for (std::size_t i = 1; i < branch.path.size(); ++i)
      total += length(branch.path[i] - branch.path[i - 1]);
    fillStroke(canvas, stroke, [&](Vec2 p, const StrokeHit& hit) {
      const float a = std::clamp(hit.across, -1.0f, 1.0f);
      const float nz = std::sqrt(std::max(0.0f, 1 - a * a));
      // Grain runs along the branch: noise stretched along its length.
      const float g = grain(hit.along * total / 40, a * 3.5f + 0.3f * knots(p.x / 30, p.y / 30));
      Color c = color * (0.85f + 0.35f * g);
      c = mix(c, color * 0.45f,
              smoothstep(0.35f, 0.6f, std::fabs(grain(hit.along * total / 9, a * 9))) * 0.5f);
      // Lit along the upper side of the branch.
      const float lit = clamp01(0.3f + 0.6f * nz - 0.35f * a);
      c = c * (0.45f + 0.8f * lit);
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
  }
}

}  // namespace ximo::painter
