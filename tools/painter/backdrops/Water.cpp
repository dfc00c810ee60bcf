// Water colour, light shafts and caustics.
#include "backdrops/Water.h"

#include <cmath>
#include <vector>

#include "common/CoarseField.h"
#include "common/Noise.h"
#include "common/Parallel.h"

namespace ximo::painter {

Color Water::at(float y) const {
  if (y < 0.5f) return mix(top, middle, smoothstep(0.0f, 0.5f, y));
  return mix(middle, bottom, smoothstep(0.5f, 1.0f, y));
}

void paintWater(Canvas& canvas, const Water& water) {
  const Noise swirl(water.seed), fine(water.seed + 1);
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  // Large soft variations, as light scattered unevenly in the water.
  const CoarseField variation(canvas.width(), canvas.height(), 8, [&](float x, float y) {
    return 0.07f * swirl.fbm(x / 700, y / 420, 4) + 0.015f * fine(x / 90, y / 90);
  });
  // A brighter glow under the surface towards the centre, darker lower corners: each the
  // product of a column and a row factor.
  std::vector<float> glow(canvas.width()), corner(canvas.width());
  for (int x = 0; x < canvas.width(); ++x) {
    const float fx = (x + 0.5f) / w;
    glow[x] = 0.06f * std::exp(-std::pow((fx - 0.5f) / 0.45f, 2.0f));
    corner[x] = 0.28f * std::pow(std::fabs(fx - 0.5f) * 2, 2.5f);
  }
  std::vector<Color> base(canvas.height());
  std::vector<float> top(canvas.height()), low(canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    const float fy = (y + 0.5f) / h;
    base[y] = water.at(fy);
    top[y] = smoothstep(0.6f, 0.0f, fy);
    low[y] = smoothstep(0.3f, 1.0f, fy);
  }
  canvas.paintAll([&](float x, float y) {
    const int i = static_cast<int>(x), j = static_cast<int>(y);
    Color c = base[j] * (1 + variation.at(x, y)) + water.light * (glow[i] * top[j]);
    return Paint{c * (1 - corner[i] * low[j]), 1};
  });
}

void paintLightShafts(Canvas& canvas, const Water& water, float strength) {
  const Noise rays(water.seed + 7), flicker(water.seed + 8);
  const float h = static_cast<float>(canvas.height());
  // Shafts lean a little to the right as they go down; each is a ridge of 1-D noise. Light
  // scatters on its way down, so deeper down the edges of a shaft spread and soften and its
  // flicker fades out.
  const CoarseField shafts(canvas.width(), canvas.height(), 4, [&](float x, float y) {
    const float along = (x - 0.28f * y) / 260;
    const float depth = y / h;
    const float ridge = 0.5f + 0.5f * rays.fbm(along, 0.37f, 3);
    const float edge = smoothstep(0.55f - 0.25f * depth, 0.85f + 0.1f * depth, ridge);
    return edge * (0.75f + 0.3f * (1 - depth) * flicker(along * 3, y / 300)) * (1 - 0.25f * depth);
  });
  std::vector<float> fade(canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    fade[y] = strength * 0.3f * std::pow(1 - smoothstep(0.0f, 0.85f, (y + 0.5f) / h), 1.6f);
  }
  canvas.paintAll([&](float x, float y) {
    return Paint{water.light, shafts.at(x, y) * fade[static_cast<int>(y)]};
  });
}

float caustics(Vec2 p, unsigned seed, float scale, float squash) {
  const Noise a(seed), b(seed + 1);
  const Vec2 q{p.x / scale, p.y * squash / scale};
  // Ridges where two warped noise fields cross zero make the bright network.
  const float n1 = std::fabs(a(q.x + 0.4f * b(q.x * 0.5f, q.y * 0.5f), q.y));
  const float n2 = std::fabs(b(q.x * 1.3f + 5.2f, q.y * 1.3f + 0.3f * a(q.y, q.x)));
  const float c = std::pow(clamp01(1 - n1 * 2.2f), 6.0f) + std::pow(clamp01(1 - n2 * 2.2f), 6.0f);
  return clamp01(c);
}

void hazeLayer(Canvas& layer, const Water& water, float haze) {
  const float h = static_cast<float>(layer.height());
  parallelRows(0, layer.height(), layer.width(), [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      const Color far = water.at((y + 0.5f) / h);
      for (int x = 0; x < layer.width(); ++x) {
        Pixel& p = layer.at(x, y);
        p.r += (far.r * p.a - p.r) * haze;
        p.g += (far.g * p.a - p.g) * haze;
        p.b += (far.b * p.a - p.b) * haze;
      }
    }
  });
}

Canvas backdropLayer() {
  return Canvas(backdropWidth, backdropHeight);
}

}  // namespace ximo::painter
