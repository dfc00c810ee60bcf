// Leaves and the plants built from them.
#include "backdrops/Plants.h"

#include <algorithm>
#include <cmath>

#include "common/CoarseField.h"
#include "common/Noise.h"
#include "common/Shapes.h"

namespace ximo::painter {

// Draws single leaves pixel by pixel and assembles them into stem clumps, sword rosettes and
// carpets; grass ribbons are filled strokes instead. For a leaf, each pixel in a bounding box is
// turned into a distance along and across the blade, compared with the bent outline, then shaded
// and hazed. The plant builders choose position, angle, size and light, and paint one leaf after
// another, so their loop order is the depth order. Each builder seeds its own Random, and an extra
// draw shifts the values of all later ones. Leaf length must be above zero because it is a
// divisor.
void paintLeaf(Canvas& canvas, const Water& water, const Leaf& leaf, const LeafLook& look,
               float haze) {
  const float h = static_cast<float>(canvas.height());
  const Vec2 dir{std::cos(leaf.angle), std::sin(leaf.angle)};
  const Vec2 side = perpendicular(dir);
  const float bend = leaf.bend * leaf.length;
  // Bounds: the leaf's straight span widened by its width and bend.
  const Vec2 tip = leaf.base + dir * leaf.length + side * bend;
  // The midrib bows away from the straight line between foot and tip by at most a quarter of the
  // bend, so 0.3 of it is enough: a bend of 40 pixels strays 10 and gets 12.
  const float pad = leaf.width + std::fabs(bend) * 0.3f + 2;
  const Box box = boxAround(std::min(leaf.base.x, tip.x) - pad, std::min(leaf.base.y, tip.y) - pad,
                            std::max(leaf.base.x, tip.x) + pad, std::max(leaf.base.y, tip.y) + pad);
  canvas.paint(box, [&](float x, float y) {
    const Vec2 rel = Vec2{x, y} - leaf.base;
    const float s = dot(rel, dir);
    const float a = s / leaf.length;
    // Keeps 5% beyond both ends so the soft edge is not cut off there.
    if (a < -0.05f || a > 1.05f) return Paint{};
    const float ac = clamp01(a);
    // The bend grows with the square of the distance, so the foot keeps its direction: a tip
    // displaced by 20 pixels gives only 5 at half length.
    const float rib = bend * ac * ac;
    const float t = dot(rel, side) - rib;
    // A cheap rejection before the sine and square roots; the outline is at most leaf.width from
    // the midrib for ordinary leaves, plus a pixel of soft edge.
    if (std::fabs(t) > leaf.width + 1) return Paint{};
    // The blade is widest a little below its middle and narrows to a point at the tip; a stalk
    // carries it.
    const float blade = leaf.stalk > 0 ? clamp01((ac - leaf.stalk) / (1 - leaf.stalk)) : ac;
    // The floor of 0.8 pixels keeps the stalk of a small leaf from vanishing.
    const float stalkWidth = std::max(0.8f, leaf.width * 0.09f);
    // blade^0.85, closely enough, without a pow.
    const float swell = std::max(0.0f, std::sin(pi * blade * (1.15f - 0.15f * blade)));
    float halfWidth = leaf.width * std::sqrt(swell * std::sqrt(swell));  // swell^0.75
    // Reaches 0.02 past the stalk because the blade starts with zero width there; without the
    // overlap, the leaf would pinch off from its stalk.
    if (ac < leaf.stalk + 0.02f) halfWidth = std::max(halfWidth, stalkWidth);
    float d = std::fabs(t) - halfWidth;
    // Beyond the foot s is negative, so -s is the distance past the end; taking the larger
    // distance caps the shape, here and at the tip.
    if (a < 0) d = std::max(d, -s);
    if (a > 1) d = std::max(d, s - leaf.length);
    if (d > 1) return Paint{};
    Color c = mix(look.base, look.tip, ac);
    // One half of the blade turns a little from the light; the midrib and veins show lighter.
    c = c * (t * leaf.angle > 0 ? 0.86f : 1.0f);
    // 0 on the midrib and 1 at the edge. Where the blade is a pixel wide or less, the fixed 1
    // avoids dividing by almost nothing.
    const float across = halfWidth > 0.5f ? std::fabs(t) / halfWidth : 1;
    c = c * (1 + look.rib *
                     std::exp(-std::pow(std::fabs(t) / std::max(0.9f, leaf.width * 0.07f), 2.0f)));
    if (look.veins > 0) {
      // Lines of equal phase satisfy s = 1.6 |t| + constant, so veins leave the midrib in mirrored
      // pairs slanting towards the tip. The smoothstep keeps just the crests of the sine, which
      // makes thin lines.
      const float vein = std::sin((s - std::fabs(t) * 1.6f) / std::max(3.0f, leaf.width * 0.35f));
      c = c * (1 + look.veins * smoothstep(0.8f, 1.0f, vein) * across);
    }
    c = c * (leaf.light * (1 - 0.22f * across * across));
    return Paint{water.haze(c, y / h, haze), coverage(d, 1.1f)};
  });
}

void paintStemClump(Canvas& canvas, const Water& water, const StemLook& look, Vec2 base,
                    float height, int stems, float width, unsigned seed, float haze) {
  Random random(seed);
  // Seed offsets give sway and body different noise fields, so the mass's ragged edge does not
  // follow the stems.
  const Noise sway(seed + 3), body(seed + 4);
  const float h = static_cast<float>(canvas.height());
  // The bush's shaded inner mass, so the gaps between the stems read as dense foliage.
  const Vec2 centre = base + Vec2{0, -height * 0.42f};
  const Vec2 radii{width * 0.5f + look.leafLength * 0.6f, height * 0.46f};
  const Color inner = look.leaves.base * 0.45f;
  canvas.paint(
      boxAround(centre.x - radii.x * 1.3f, centre.y - radii.y * 1.2f, centre.x + radii.x * 1.3f,
                base.y),
      [&](float x, float y) {
        const Vec2 q{(x - centre.x) / radii.x, (y - centre.y) / radii.y};
        const float edge = 1 + 0.3f * body.fbm(x / 40, y / 40, 3);
        // Below the centre, distances count only 0.6, which stretches the mass down to the base
        // instead of rounding it off; the second smoothstep then ends it at the foot.
        const float r = length(Vec2{q.x, q.y > 0 ? q.y * 0.6f : q.y});
        const float a =
            0.8f * smoothstep(edge, edge - 0.35f, r) * smoothstep(base.y + 2, base.y - 8, y);
        // The extra haze of 0.05 sets the mass behind the stems painted over it.
        return Paint{water.haze(inner * (0.8f + 0.4f * (1 - y / h)), y / h, haze + 0.05f), a};
      });
  for (int i = 0; i < stems; ++i) {
    const Vec2 foot = base + Vec2{random.uniform(-0.5f, 0.5f) * width, random.uniform(-4, 4)};
    const float stemTint = random.uniform(0.85f, 1.12f);
    const float tall = height * random.uniform(0.6f, 1.1f);
    // Feet away from the centre add up to 0.2 of outward lean, so the clump fans out. The max
    // protects against a width of zero.
    const float lean =
        random.uniform(-0.3f, 0.3f) + (foot.x - base.x) / std::max(width, 1.0f) * 0.4f;
    // Stems at the back of the clump sit a little deeper in the water.
    const float stemHaze = clamp01(haze + random.uniform(0.0f, 0.12f));
    std::vector<Vec2> path;
    for (int k = 0; k <= 8; ++k) {
      const float t = k / 8.0f;
      // Lean and sway are both multiplied by t, so they vanish at k = 0 and the stem stays planted
      // on its foot.
      path.push_back(foot +
                     Vec2{lean * tall * t * t * 0.6f + 24 * sway(i * 3.1f, t * 2) * t, -tall * t});
    }
    const std::vector<Vec2> curve = openCurve(path, 6);
    const float stemWidth = std::max(1.2f, look.leafWidth * 0.22f);
    const Stroke stem = taperedStroke(path, stemWidth, stemWidth * 0.6f);
    fillStroke(canvas, stem, [&](Vec2 p, const StrokeHit& hit) {
      const Color c =
          look.stem * (0.8f + 0.3f * (1 - hit.across * hit.across) + 0.2f * (1 - p.y / h));
      return Paint{water.haze(c, p.y / h, stemHaze), 1.0f};
    });
    // Leaf pairs along the stem, smaller and turning to the crown colour towards the top.
    float along = look.spacing * random.uniform(0.3f, 1.0f);
    float total = 0;
    for (std::size_t k = 1; k < curve.size(); ++k) total += length(curve[k] - curve[k - 1]);
    std::size_t segment = 0;
    float walked = 0;
    int pair = 0;
    // Spacing must be positive: it is the only thing that advances `along`, and with zero the loop
    // would never end. A total of zero skips the loop, so t never divides by it.
    while (along < total) {
      // `along` only grows, so the search resumes from the last segment instead of the foot. The
      // bound keeps segment + 1 a valid index.
      while (segment + 2 < curve.size() &&
             walked + length(curve[segment + 1] - curve[segment]) < along) {
        walked += length(curve[segment + 1] - curve[segment]);
        ++segment;
      }
      const Vec2 a = curve[segment], b = curve[segment + 1];
      const float f = clamp01((along - walked) / std::max(length(b - a), 0.01f));
      const Vec2 at = mix(a, b, f);
      const float up = std::atan2(b.y - a.y, b.x - a.x);
      const float t = along / total;
      const float size = mix(1.0f, 0.55f, t) * random.uniform(0.85f, 1.1f);
      LeafLook leafLook = look.leaves;
      const float crown = smoothstep(0.6f, 0.95f, t);
      // Only the two colours move towards the crown look; veins and rib remain those of the lower
      // leaves.
      leafLook.base = mix(look.leaves.base, look.crown.base, crown) * stemTint;
      leafLook.tip = mix(look.leaves.tip, look.crown.tip, crown) * stemTint;
      // Lower leaves lie in the shade of the ones above them.
      const float light =
          (0.5f + 0.55f * t) * (0.85f + 0.3f * (1 - at.y / h)) + random.uniform(-0.08f, 0.08f);
      // Pairs alternate: one pair spreads to the sides, the next points at and away from the
      // viewer and looks shorter.
      const bool sideways = pair % 2 == 0;
      for (const float sideSign : {-1.0f, 1.0f}) {
        if (random.chance(0.08f)) continue;
        const float angle =
            up + sideSign * (look.spread * (sideways ? 1.0f : 0.55f) + random.uniform(-0.2f, 0.2f));
        const float droop = random.uniform(0.05f, 0.25f);
        // The droop changes sign with the leaf's left or right direction, so tips on both sides
        // bend the same way vertically.
        paintLeaf(canvas, water,
                  {at, angle, look.leafLength * size * (sideways ? 1.0f : 0.6f),
                   look.leafWidth * size, std::cos(angle) > 0 ? droop : -droop,
                   light * (sideways || sideSign > 0 ? 1.0f : 0.8f)},
                  leafLook, stemHaze);
      }
      // Gaps shrink to 70% at the top to match the smaller leaves there.
      along += look.spacing * mix(1.0f, 0.7f, t);
      ++pair;
    }
  }
}

void paintSwordPlant(Canvas& canvas, const Water& water, const LeafLook& look, Vec2 base,
                     float size, int leaves, unsigned seed, float haze) {
  Random random(seed);
  const float h = static_cast<float>(canvas.height());
  for (int i = 0; i < leaves; ++i) {
    // Outer leaves first (lower, more spread), the upright young leaves last.
    const float spread = 1 - static_cast<float>(i) / leaves;
    const float sideSign = (i % 2 == 0) ? -1.0f : 1.0f;
    const float angle = -pi / 2 + sideSign * spread * random.uniform(0.7f, 1.2f);
    // Inner leaves come out longer, with a factor near 1.07 against 0.75 for the outermost. The
    // variable hides the length() function within this loop.
    const float length = size * random.uniform(0.75f, 1.05f) * (0.75f + 0.35f * (1 - spread));
    const Vec2 foot = base + Vec2{random.uniform(-6, 6), random.uniform(-3, 3)};
    const float light = 0.8f + 0.35f * (1 - (foot.y - length * 0.5f) / h);
    const float droop = (0.1f + spread) * random.uniform(0.3f, 0.55f);
    // Older outer leaves are darker and duller than the fresh inner ones.
    LeafLook leafLook = look;
    const float age = spread * random.uniform(0.7f, 1.0f);
    leafLook.base = look.base * (1.05f - 0.25f * age);
    leafLook.tip = mix(look.tip * 1.08f, look.tip * 0.8f, age);
    paintLeaf(canvas, water,
              {foot, angle + random.uniform(-0.12f, 0.12f), length * random.uniform(0.9f, 1.15f),
               size * random.uniform(0.1f, 0.13f), std::cos(angle) > 0 ? droop : -droop, light,
               random.uniform(0.28f, 0.4f)},
              leafLook, haze);
  }
}

void paintRibbons(Canvas& canvas, const Water& water, Color front, Color back, Vec2 base,
                  float height, int ribbons, float width, unsigned seed, float haze) {
  Random random(seed);
  const Noise sway(seed + 5);
  const float h = static_cast<float>(canvas.height());
  for (int i = 0; i < ribbons; ++i) {
    const Vec2 foot = base + Vec2{random.uniform(-0.5f, 0.5f) * width, random.uniform(-3, 3)};
    const float tall = height * random.uniform(0.6f, 1.05f);
    const float halfWidth = random.uniform(4.0f, 7.0f);
    const float twistRate = random.uniform(1.5f, 3.0f), twistPhase = random.uniform(0, 6.28f);
    const float lean = random.uniform(-0.3f, 0.3f);
    std::vector<StrokePoint> points;
    std::vector<float> twist;
    for (int k = 0; k <= 60; ++k) {
      const float t = k / 60.0f;
      const Vec2 at =
          foot + Vec2{lean * tall * t * t + 60 * sway(i * 1.7f, t * 1.5f) * t, -tall * t};
      const float phase = twistPhase + twistRate * t * 2 * pi;
      // |cos| narrows the ribbon as it turns, but 30% remains edge-on so it never breaks; the last
      // factor tapers the tip to 40%.
      points.push_back(
          {at, halfWidth * (0.3f + 0.7f * std::fabs(std::cos(phase))) * (1 - 0.6f * t * t)});
      twist.push_back(std::cos(phase));
    }
    const Stroke ribbon(points);
    fillStroke(canvas, ribbon, [&](Vec2 p, const StrokeHit& hit) {
      // Rounds to the nearest of the 61 twist samples: halfway along gives 30. The 60 must match
      // the loop above. Faces change colour where the cosine crosses zero, which is where the
      // ribbon is narrowest.
      const std::size_t k =
          std::min<std::size_t>(static_cast<std::size_t>(hit.along * 60 + 0.5f), 60);
      Color c = twist[k] > 0 ? front : back;
      c = c * (0.75f + 0.45f * (1 - p.y / h)) * (1 - 0.2f * hit.across * hit.across);
      return Paint{water.haze(c, p.y / h, haze), 1.0f};
    });
  }
}

void paintCarpet(Canvas& canvas, const Water& water, const LeafLook& look, float left, float right,
                 float bottomLine, float height, unsigned seed, float haze) {
  Random random(seed);
  const Noise mound(seed + 9);
  const float h = static_cast<float>(canvas.height());
  const int x0 = std::max(0, static_cast<int>(left)),
            x1 = std::min(canvas.width(), static_cast<int>(right) + 1);
  // One height per pixel column. At least one entry must exist, or the clamp in topAt would get an
  // upper bound of -1.
  std::vector<float> tops(std::max(x1 - x0, 1));
  for (int x = x0; x < x1; ++x) {
    tops[x - x0] =
        bottomLine - height * (0.35f + 0.9f * (0.5f + 0.5f * mound.fbm(x / 180.0f, 0.3f, 3)));
  }
  auto topAt = [&](float x) {
    return tops[std::clamp(static_cast<int>(x) - x0, 0, static_cast<int>(tops.size()) - 1)];
  };
  // The mat's dark body first, so the gaps between leaves read as depth, not gravel.
  canvas.paint(boxAround(left, bottomLine - 2 * height, right, h), [&](float x, float y) {
    // The body starts 4 pixels under the surface so leaves, not its smooth edge, form the outline.
    const float top = topAt(x) + 4;
    if (y < top - 2) return Paint{};
    const float depthIn = clamp01((y - top) / height);
    const Color c = look.base * (0.45f - 0.25f * depthIn);
    return Paint{water.haze(c, y / h, haze),
                 coverage(top - y, 3) * smoothstep(0, 40, std::min(x - left, right - x))};
  });
  // Leaves from the depths of the mat up to its lit top, in order of height within the mat so
  // nearer, higher leaves cover the deeper ones.
  struct Tiny {
    float lift, x;
  };
  std::vector<Tiny> leaves;
  for (float x = left; x < right; x += random.uniform(0.5f, 1.0f))
    leaves.push_back({random.uniform(), x});
  // A stable sort keeps leaves of equal lift in left-to-right order, so ties do not depend on the
  // library's sorting method.
  std::stable_sort(leaves.begin(), leaves.end(),
                   [](const Tiny& a, const Tiny& b) { return a.lift < b.lift; });
  for (const Tiny& leaf : leaves) {
    const float top = topAt(leaf.x);
    // Lift 0 lies just under the bottom line and lift 1 just under the surface; the same value
    // brightens the leaf below.
    const float y = mix(bottomLine + 6, top + 3, leaf.lift) + random.uniform(-3, 3);
    if (y > h + 8) continue;
    const float size = random.uniform(4.5f, 8.0f) * (1 + 0.3f * (y - top) / height);
    const float angle = -pi / 2 + random.uniform(-1.4f, 1.4f);
    const float light = (0.5f + 0.6f * leaf.lift) * random.uniform(0.85f, 1.15f);
    // A half-width of half the length makes the leaf as broad as it is long.
    paintLeaf(canvas, water,
              {{leaf.x, y}, angle, size, size * 0.5f, random.uniform(-0.2f, 0.2f), light}, look,
              haze);
  }
}

}  // namespace ximo::painter
