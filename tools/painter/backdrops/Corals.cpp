// Corals, sea fans and anemones.
#include "backdrops/Corals.h"

#include <cmath>
#include <vector>

#include "common/Noise.h"
#include "common/Shapes.h"

namespace ximo::painter {

namespace {

// Round-tube lighting from above and a little from the left: 0…1 across a stroke.
float tubeLight(const StrokeHit& hit, float upness) {
  // Hits in the soft edge may lie just outside the stroke, so across is clamped to keep the root
  // real. The middle gives 0.35 + 0.55 = 0.9; with upness 1 the two edges give 0.15 and 0.55.
  const float a = std::clamp(hit.across, -1.0f, 1.0f);
  const float nz = std::sqrt(std::max(0.0f, 1 - a * a));
  return clamp01(0.35f + 0.55f * nz + 0.2f * a * upness);
}

// A branch waiting to be drawn. Angles are in radians with y pointing down, so -pi / 2 is straight
// up; level 0 is a trunk or stem.
struct Branch {
  Vec2 from;
  float angle, length, radius;
  int level;
};

}  // namespace

// Grows the colony from a stack instead of by recursion. The random draws follow the order in
// which branches are popped, so adding or moving a draw changes the whole picture for a given
// seed. levels must be at least 1, since the colour steps divide by it.
void paintBranchingCoral(Canvas& canvas, const Water& water, const CoralLook& look, Vec2 foot,
                         float size, int levels, unsigned seed, float haze) {
  Random random(seed);
  const float h = static_cast<float>(canvas.height());
  // A few trunks fan out from the foot; each forks again and again.
  std::vector<Branch> todo;
  const int trunks = 3 + random.below(3);
  for (int i = 0; i < trunks; ++i) {
    // Trunks are centred on the vertical: three of them start at -0.45, 0 and 0.45 radians from
    // it, each then jittered by up to 0.15.
    const float angle = -pi / 2 + (i - (trunks - 1) * 0.5f) * 0.45f + random.uniform(-0.15f, 0.15f);
    todo.push_back({foot, angle, size * random.uniform(0.8f, 1.1f), size * 0.13f, 0});
  }
  while (!todo.empty()) {
    // Taking the newest branch first finishes one limb with its twigs before its sibling begins,
    // so later limbs overlap earlier ones.
    const Branch b = todo.back();
    todo.pop_back();
    const Vec2 dir{std::cos(b.angle), std::sin(b.angle)};
    const float curl = random.uniform(-0.25f, 0.25f);
    // The middle turns by curl and the end by 1.6 times as much, which bows the branch instead of
    // leaving it straight.
    const Vec2 mid = b.from + rotate(dir, curl) * (b.length * 0.5f);
    const Vec2 end = b.from + rotate(dir, curl * 1.6f) * b.length;
    const bool last = b.level + 1 >= levels;
    // Children start with this radius, so forks join without a step in thickness. After three
    // forks a branch has 0.78³, about 0.47, of the trunk's radius.
    const float endRadius = b.radius * (last ? 0.75f : 0.78f);
    const Stroke stroke = taperedStroke({b.from, mid, end}, b.radius, endRadius, 6);
    // Each level covers its share of the colour run, so colours meet at the forks. With four
    // levels, level 1 runs from 0.25 to 0.5; squaring t below keeps the lower colony near the base
    // colour.
    const float t0 = static_cast<float>(b.level) / levels,
                t1 = static_cast<float>(b.level + 1) / levels;
    const float upness = -std::sin(b.angle);
    fillStroke(canvas, stroke, [&](Vec2 p, const StrokeHit& hit) {
      const float t = mix(t0, t1, hit.along);
      Color c = mix(look.base, look.tip, t * t);
      // Pale growing tips, and the polyps as a fine bumpy texture.
      if (last) c = mix(c, look.tip * 1.25f, smoothstep(0.7f, 1.0f, hit.along));
      // Hashing whole pixel coordinates with the seed gives each pixel a fixed speckle, the same
      // on every run.
      c = c * (0.45f + 0.75f * tubeLight(hit, upness)) *
          (0.9f +
           0.2f * hash01(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y), seed));
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
    if (last) continue;
    // Two or three children per fork make the number of strokes grow geometrically with levels.
    const int children = random.chance(0.4f) ? 3 : 2;
    for (int i = 0; i < children; ++i) {
      // With three children the middle one has no spread and goes on straight; with two they part
      // by 0.2 to 0.325 radians each, drawn separately so forks are uneven.
      const float spread = (i - (children - 1) * 0.5f) * random.uniform(0.4f, 0.65f);
      // Branches turn back towards the vertical as the colony grows.
      const float angle = mix(b.angle + spread, -pi / 2, 0.2f);
      todo.push_back({end, angle, b.length * random.uniform(0.66f, 0.82f), endRadius, b.level + 1});
    }
  }
}

void paintBrainCoral(Canvas& canvas, const Water& water, Color color, Vec2 foot, float width,
                     float height, unsigned seed, float haze) {
  const Noise warp(seed), grooves(seed + 1);
  const float h = static_cast<float>(canvas.height());
  // Raising the centre by 0.15 of the height and using a vertical radius of 0.85 puts the crown
  // exactly height above the foot.
  const Vec2 centre = foot + Vec2{0, -height * 0.15f};
  const Vec2 radii{width * 0.5f, height * 0.85f};
  canvas.paint(boxAround(centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, foot.y + 2),
               [&](float x, float y) {
                 const Vec2 q{(x - centre.x) / radii.x, (y - centre.y) / radii.y};
                 const float r = length(q);
                 // Roughly the distance to the outline in pixels, negative inside. The maximum
                 // cuts the ellipse off at foot.y, which gives the dome its flat base.
                 const float d = std::max((r - 1) * std::min(radii.x, radii.y), y - foot.y);
                 if (d > 1) return Paint{};
                 const float nz = std::sqrt(std::max(0.0f, 1 - std::min(r * r, 1.0f)));
                 // Strongest towards the upper left, where both q.x and q.y are negative.
                 const float diffuse = clamp01(-0.3f * q.x - 0.75f * q.y + 0.6f * nz);
                 // Meandering parallel ridges: contour lines of a warped field, rounded across.
                 const Vec2 w{x + 30 * warp(x / 60, y / 60), y + 30 * warp(x / 60 + 9, y / 60)};
                 // One unit of phase is one ridge and one groove. The factor grows with the dome:
                 // at a width of 240 it is 20, so a noise change of 0.05 makes a full ridge.
                 const float phase = grooves.fbm(w.x / 90, w.y / 70, 3) * (radii.x / 6);
                 const float wave = std::cos(2 * pi * phase);
                 // Only the bottom of the wave, below -0.8, counts as valley. That makes narrow
                 // dark grooves between broad ridges: brightness is 1.02 on a crest and 0.56 in a
                 // groove.
                 const float valley = smoothstep(0.8f, 1.0f, -wave);
                 Color c = color * (0.9f + 0.12f * wave - 0.22f * valley);
                 c = c * (0.35f + 0.8f * diffuse);
                 return Paint{water.haze(c, y / h, haze), coverage(d, 1.2f)};
               });
}

void paintSeaFan(Canvas& canvas, const Water& water, Color color, Vec2 foot, float size, float lean,
                 unsigned seed, float haze) {
  Random random(seed);
  const Noise lace(seed + 1);
  const float h = static_cast<float>(canvas.height());
  // A faint web between the branches.
  const Vec2 centre = foot + Vec2{lean * size * 0.3f, -size * 0.55f};
  // The web goes down before the branches so that they cover it.
  canvas.paint(
      boxAround(centre.x - size * 0.6f, centre.y - size * 0.55f, centre.x + size * 0.6f, foot.y),
      [&](float x, float y) {
        const Vec2 q{(x - centre.x) / (size * 0.55f), (y - centre.y) / (size * 0.5f)};
        const float r = length(q);
        if (r > 1.05f) return Paint{};
        // Noise near zero traces thin winding lines: full strength within 0.05 of zero, none
        // beyond 0.25. Opacity is then 0.22 between the threads and 0.57 on them, fading out at
        // the rim.
        const float net = smoothstep(0.25f, 0.05f, std::fabs(lace(x / 7, y / 7)));
        const float a = (0.22f + 0.35f * net) * smoothstep(1.0f, 0.7f, r);
        return Paint{water.haze(color * 0.9f, y / h, haze), a};
      });
  std::vector<Branch> todo{{foot, -pi / 2 + lean * 0.3f, size * 0.22f, 4.5f, 0}};
  while (!todo.empty()) {
    const Branch b = todo.back();
    todo.pop_back();
    const Vec2 dir{std::cos(b.angle), std::sin(b.angle)};
    const Vec2 end = b.from + dir * b.length;
    // Only the middle is shifted; the end stays on the branch's own direction.
    const Vec2 mid = b.from + rotate(dir, random.uniform(-0.15f, 0.15f)) * (b.length * 0.5f);
    const Stroke stroke = taperedStroke({b.from, mid, end}, b.radius, b.radius * 0.8f, 4);
    fillStroke(canvas, stroke, [&](Vec2 p, const StrokeHit& hit) {
      const Color c = color * (0.55f + 0.6f * tubeLight(hit, 1));
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
    // Levels 0 to 8 are drawn and each fork has two children, so a fan is 511 strokes. One more
    // level would double that.
    if (b.level >= 8) continue;
    for (int i = 0; i < 2; ++i) {
      // One child turns to each side. The clamp below keeps every child at least 0.3 radians above
      // the horizontal, and the radius stops shrinking at 0.9 pixels, reached at level 6, so the
      // finest twigs stay visible.
      const float angle = b.angle + (i == 0 ? -1 : 1) * random.uniform(0.18f, 0.42f);
      // Keep the fan flat and spread like a hand: branches lean away from the vertical.
      todo.push_back({end, std::clamp(angle, -pi + 0.3f, -0.3f),
                      b.length * random.uniform(0.74f, 0.9f), std::max(0.9f, b.radius * 0.75f),
                      b.level + 1});
    }
  }
}

void paintTubeSponges(Canvas& canvas, const Water& water, Color color, Vec2 foot, float size,
                      int tubes, unsigned seed, float haze) {
  Random random(seed);
  const Noise skin(seed + 1);
  const float h = static_cast<float>(canvas.height());
  for (int i = 0; i < tubes; ++i) {
    // Position in the cluster, 0 in the middle: five tubes run from -0.8 to 0.8, a single tube
    // sits at 0. It makes outer tubes shorter, by 28 % at 0.8, and tilts them outwards.
    const float side = (i - (tubes - 1) * 0.5f) / std::max(1.0f, tubes * 0.5f);
    const float tall = size * random.uniform(0.55f, 1.0f) * (1 - 0.35f * std::fabs(side));
    const float radius = size * random.uniform(0.09f, 0.13f);
    const Vec2 base = foot + Vec2{side * size * 0.3f, random.uniform(-3, 3)};
    const Vec2 top = base + Vec2{side * size * 0.18f + random.uniform(-0.05f, 0.05f) * size, -tall};
    // The tube widens from 0.8 of its radius at the base to the full radius at the mouth.
    const Stroke tube = taperedStroke({base, mix(base, top, 0.5f), top}, radius * 0.8f, radius, 5);
    // Drawn once per tube and shared by wall and rim, so the two match.
    const Color tint = color * random.uniform(0.85f, 1.1f);
    fillStroke(canvas, tube, [&](Vec2 p, const StrokeHit& hit) {
      const Color c =
          tint * ((0.45f + 0.7f * tubeLight(hit, 0)) * (0.9f + 0.15f * skin(p.x / 5, p.y / 5)));
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
    // The rim and the dark opening, seen slightly from above.
    canvas.paint(
        boxAround(top.x - radius * 1.2f, top.y - radius, top.x + radius * 1.2f, top.y + radius),
        [&](float x, float y) {
          // The mouth is a flattened ellipse slightly wider than the tube, so its lip stands out.
          // Inside 0.62 of its radius it is fully dark, beyond 0.78 it is the bright rim.
          const Vec2 q{(x - top.x) / (radius * 1.08f), (y - top.y) / (radius * 0.42f)};
          const float r = length(q);
          Color c = tint * 1.15f;
          c = mix(c, tint * 0.25f, smoothstep(0.78f, 0.62f, r));
          return Paint{water.haze(c, y / h, haze), coverage((r - 1) * radius * 0.42f, 1.0f)};
        });
  }
}

void paintStarfish(Canvas& canvas, const Water& water, Color color, Vec2 centre, float radius,
                   float turn, unsigned seed, float haze) {
  const Noise knobs(seed);
  const float h = static_cast<float>(canvas.height());
  // Seen at a low angle, the star is squashed to 45% of its height.
  constexpr float squash = 0.45f;
  canvas.paint(boxAround(centre.x - radius, centre.y - radius * squash, centre.x + radius,
                         centre.y + radius * squash),
               [&](float x, float y) {
                 // Dividing y by the squash as well undoes the flattening, so angles and arms are
                 // worked out on a round star.
                 const Vec2 q{(x - centre.x) / radius, (y - centre.y) / (radius * squash)};
                 const float r = length(q);
                 const float theta = std::atan2(q.y, q.x) + turn;
                 // Arms: the outline swells five times around, rounded at the tips.
                 const float arm = std::pow(std::fabs(std::cos(2.5f * theta)), 2.0f);
                 // The outline runs from 0.4 between the arms to 1 at their tips. The squared
                 // cosine of 2.5 theta peaks five times per turn, and squaring hides the sign
                 // change where atan2 jumps by a full turn.
                 const float edge = 0.4f + 0.6f * arm;
                 // Scaled by the short axis to give approximate pixels for the soft edge.
                 const float d = (r - edge) * radius * squash;
                 if (d > 1) return Paint{};
                 // Raised along the middle of each arm, knobbly on top.
                 const float ridge = clamp01(1 - r / std::max(edge, 0.05f));
                 const float bumps = smoothstep(0.3f, 0.6f, knobs(x / 3.2f, y / 3.2f));
                 Color c = color * (0.6f + 0.5f * ridge - 0.15f * q.y) * (1 + 0.25f * bumps);
                 return Paint{water.haze(c, y / h, haze), coverage(d, 1.0f)};
               });
}

void paintAnemone(Canvas& canvas, const Water& water, const CoralLook& look, Vec2 foot, float size,
                  unsigned seed, float haze) {
  Random random(seed);
  const Noise sway(seed + 1);
  const float h = static_cast<float>(canvas.height());
  // The tentacles spring from around this point at the top of the column, which is painted first
  // so they cover it.
  const Vec2 disc = foot + Vec2{0, -size * 0.12f};
  // The column.
  const Stroke column = taperedStroke({foot, disc}, size * 0.16f, size * 0.22f, 4);
  fillStroke(canvas, column, [&](Vec2 p, const StrokeHit& hit) {
    const Color c = look.base * 0.85f * (0.5f + 0.6f * tubeLight(hit, 0));
    return Paint{water.haze(c, p.y / h, haze), 1.0f};
  });
  // Tentacles, back ones first and darker, front ones bright.
  const int count = 90;
  // The order of painting is the depth: later tentacles cover earlier ones, and shade rises from
  // 0.6 to nearly 1.
  for (int i = 0; i < count; ++i) {
    const float front = static_cast<float>(i) / count;
    const float angle = -pi / 2 + random.uniform(-1.45f, 1.45f);
    // Tentacles leaning sideways are shorter; at the widest lean of 1.45 radians they keep about
    // 64 % of the length.
    const float len = size * random.uniform(0.4f, 0.7f) * (1 - 0.25f * std::fabs(angle + pi / 2));
    const Vec2 root =
        disc + Vec2{random.uniform(-0.25f, 0.25f) * size, random.uniform(-0.04f, 0.06f) * size};
    std::vector<Vec2> path;
    for (int k = 0; k <= 4; ++k) {
      const float t = k / 4.0f;
      // The bend is zero at the root and grows along the tentacle, so it leaves at its own angle
      // and curls towards the tip. Sampling the noise at i * 0.7 gives each tentacle its own
      // curve.
      const float bend = 0.9f * sway(i * 0.7f, t * 1.8f) * t;
      path.push_back(root + rotate({std::cos(angle), std::sin(angle)}, bend) * (len * t));
    }
    const float thick = size * 0.04f;
    const Stroke tentacle = taperedStroke(path, thick, thick * 0.85f, 5);
    const float shade = 0.6f + 0.4f * front;
    fillStroke(canvas, tentacle, [&](Vec2 p, const StrokeHit& hit) {
      Color c = mix(look.base, look.tip, smoothstep(0.5f, 1.0f, hit.along));
      c = c * (shade * (0.5f + 0.65f * tubeLight(hit, 1)));
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
    // The round, paler tip.
    const Vec2 tip = path.back();
    // Slightly wider than the tentacle, so the ball hides the end of the stroke. It is painted
    // within the same pass, which lets nearer tentacles cover it.
    const float tr = thick * 1.25f;
    canvas.paint(boxAround(tip.x - tr, tip.y - tr, tip.x + tr, tip.y + tr), [&](float x, float y) {
      const Vec2 q = (Vec2{x, y} - tip) * (1 / tr);
      const float r = length(q);
      const float lit = clamp01(0.6f - 0.5f * q.y - 0.2f * q.x);
      const Color c = look.tip * (shade * (0.75f + 0.5f * lit));
      return Paint{water.haze(c, y / h, haze), coverage((r - 1) * tr, 1.0f)};
    });
  }
}

}  // namespace ximo::painter
