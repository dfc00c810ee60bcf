// Separable box-blur passes that together approximate a Gaussian.
#include "common/Blur.h"

#include <cmath>
#include <vector>

namespace ximo::painter {

namespace {

// One running-sum box pass of half-width r along the rows (or columns when `vertical`) of the
// box, edges clamped to the box.
void boxPass(Canvas& canvas, Box box, int r, bool vertical) {
  const int firstLine = vertical ? box.x0 : box.y0, lastLine = vertical ? box.x1 : box.y1;
  const int start = vertical ? box.y0 : box.x0;
  const int span = vertical ? box.y1 - box.y0 : box.x1 - box.x0;
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  parallelRows(firstLine, lastLine, span, [&](int first, int last) {
    std::vector<Pixel> line(span);
    for (int l = first; l < last; ++l) {
      auto at = [&](int i) -> Pixel& {
        return vertical ? canvas.at(l, start + i) : canvas.at(start + i, l);
      };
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
  // Only the painted part of the canvas, with room for the blur to spread, needs the passes.
  Box box{canvas.width(), canvas.height(), 0, 0};
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.at(x, y).a <= 0) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
             std::max(box.y1, y + 1)};
    }
  }
  if (box.x1 <= box.x0) return;
  const int margin = 3 * r + 1;
  box = canvas.clip({box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin});
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(canvas, box, r, false);
    boxPass(canvas, box, r, true);
  }
}

}  // namespace ximo::painter
