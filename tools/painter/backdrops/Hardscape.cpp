// Stones and driftwood.
#include "backdrops/Hardscape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Noise.h"
#include "common/Shapes.h"

namespace ximo::painter {

namespace {

// Ridged noise: sharp crests where the noise crosses zero, 0…1.
float ridged(const Noise& noise, float x, float y) {
  float sum = 0, amplitude = 0.6f, scale = 1;
  for (int octave = 0; octave < 4; ++octave) {
    const float r = 1 - std::fabs(noise(x * scale, y * scale));
    sum += amplitude * r * r;
    amplitude *= 0.5f;
    scale *= 2.03f;
  }
  return sum / 1.125f;
}

}  // namespace

void paintRock(Canvas& canvas, const Water& water, Vec2 foot, float size, float height,
               const RockLook& look, unsigned seed, float haze) {
  const Noise outline(seed), crags(seed + 1), strata(seed + 2), stain(seed + 3), grain(seed + 4);
  Random random(seed + 5);
  const float h = static_cast<float>(canvas.height());
  const float half = size * 0.5f;
  const float lean = random.uniform(-0.25f, 0.25f);  // the crown's shift along the base
  // The stone's outline round its base centre: radius (1 at the mean) by angle over the floor.
  auto reach = [&](float angle) {
    return 1 + 0.13f * outline.fbm(angle * 1.3f, 0.5f, 3) + lean * std::cos(angle) * 0.5f;
  };
  // Height towards the viewer (pixels) at a point of the picture, and how far inside the
  // outline it lies (1 at the base centre, 0 on the outline).
  struct Surface {
    float z, inside;
  };
  auto surface = [&](float x, float y) {
    const float u = (x - foot.x) / half, v = (foot.y - y) / height;
    const float d = std::sqrt(u * u + v * v);
    const float angle = std::atan2(std::max(v, 0.0f), u);
    const float inside = 1 - d / reach(angle);
    const float dome = std::pow(std::max(0.0f, 1 - (1 - inside) * (1 - inside)), 0.7f);
    const float rough = look.roughness * (0.8f * ridged(crags, x / 130, y / 110) +
                                          0.2f * crags.fbm(x / 34, y / 34, 3));
    return Surface{(dome * (1 - 0.55f * look.roughness) + rough * dome) * std::min(half, height),
                   inside};
  };
  // A soft contact shadow on the floor round the base.
  canvas.paint(
      boxAround(foot.x - size * 0.75f, foot.y - height * 0.2f, foot.x + size * 0.75f,
                foot.y + height * 0.16f),
      [&](float x, float y) {
        const float u = (x - foot.x) / (size * 0.68f), v = (y - foot.y) / (height * 0.14f);
        const float d = u * u + v * v;
        return Paint{water.haze(look.dark * 0.25f, y / h, haze), 0.55f * smoothstep(1.0f, 0.2f, d)};
      });
  // Light from above, a little from the left and from the front (x right, y down, z out).
  const float lx = -0.55f, ly = -0.66f, lz = 0.51f;
  const float span = std::max(half, height);
  canvas.paint(
      boxAround(foot.x - size * 0.75f, foot.y - height * 1.3f, foot.x + size * 0.75f, foot.y + 2),
      [&](float x, float y) {
        const Surface s = surface(x, y);
        const float edge = std::min(s.inside * span, foot.y - y);  // pixels inside the outline
        if (edge < -1) return Paint{};
        const float dzdx = (surface(x + 1, y).z - surface(x - 1, y).z) * 0.5f;
        const float dzdy = (surface(x, y + 1).z - surface(x, y - 1).z) * 0.5f;
        const float nl = std::sqrt(dzdx * dzdx + dzdy * dzdy + 1);
        const float nx = -dzdx / nl, ny = -dzdy / nl, nz = 1 / nl;
        const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
        // Light bouncing off the floor lifts the underside a little.
        const float bounce = 0.12f * std::max(0.0f, ny);
        // Hollows between the crags and the foot of the stone hold less light.
        const float crevice = smoothstep(0.5f, 0.1f, ridged(crags, x / 130, y / 110));
        const float occlusion = (1 - 0.45f * crevice * look.roughness * 2.5f) *
                                (1 - 0.5f * smoothstep(height * 0.3f, 0.0f, foot.y - y));
        Color c =
            mix(look.dark, look.color, clamp01(1.15f * diffuse * diffuse + bounce)) * occlusion;
        // Layered lines, stains of weathering and a fine mineral grain.
        const float layers = std::sin((y + 0.35f * x + 30 * strata(x / 90, y / 90)) / 3.2f);
        c = c * (1 - look.strata * 0.4f * smoothstep(0.75f, 1.0f, layers));
        c = mix(c, look.dark, 0.3f * smoothstep(0.3f, 0.6f, stain.fbm(x / 60, y / 60, 3)));
        c = c * (1 + 0.07f * grain.fbm(x / 2.5f, y / 2.5f, 2));
        // A soft sheen where the surface faces the light squarely.
        const float toLight = nx * (lx + 0) + ny * (ly + 0) + nz * (lz + 1);
        const float sheen = std::pow(clamp01(toLight / 1.74f), 24.0f) * 0.18f;
        c = c + Color{sheen, sheen, sheen};
        return Paint{water.haze(c, y / h, haze), coverage(-edge, 1.2f)};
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
