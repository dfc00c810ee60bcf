// Separable box-blur passes that together approximate a Gaussian.
#include "common/Blur.h"

#include <cmath>
#include <vector>

namespace ximo::painter {

namespace {

// One running-sum box pass of half-width r along rows (or columns when `vertical`), edges clamped.
void boxPass(Canvas& canvas, int r, bool vertical) {
  const int lines = vertical ? canvas.width() : canvas.height();
  const int span = vertical ? canvas.height() : canvas.width();
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  parallelRows(0, lines, span, [&](int first, int last) {
    std::vector<Pixel> line(span);
    for (int l = first; l < last; ++l) {
      auto at = [&](int i) -> Pixel& { return vertical ? canvas.at(l, i) : canvas.at(i, l); };
      for (int i = 0; i < span; ++i) line[i] = at(i);
      Pixel sum{};
      auto add = [&](const Pixel& p, float w) {
        sum.r += p.r * w;
        sum.g += p.g * w;
        sum.b += p.b * w;
        sum.a += p.a * w;
      };
      for (int i = -r; i <= r; ++i) add(line[std::clamp(i, 0, span - 1)], 1);
      for (int i = 0; i < span; ++i) {
        at(i) = {sum.r * scale, sum.g * scale, sum.b * scale, sum.a * scale};
        add(line[std::min(i + r + 1, span - 1)], 1);
        add(line[std::max(i - r, 0)], -1);
      }
    }
  });
}

}  // namespace

void blur(Canvas& canvas, float radius) {
  if (radius <= 0.3f) return;
  // Three boxes of width w have variance 3·(w² − 1)/12 = radius².
  const float w = std::sqrt(4 * radius * radius + 1);
  const int r = std::max(1, static_cast<int>(std::lround((w - 1) / 2)));
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(canvas, r, false);
    boxPass(canvas, r, true);
  }
}

}  // namespace ximo::painter
