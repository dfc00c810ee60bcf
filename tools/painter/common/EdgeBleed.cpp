// Pull-push fill: an alpha-weighted pyramid of the image is built down to one pixel, and each
// empty pixel takes the colour of the coarser level, so colour spreads smoothly outwards from
// the painted area.
#include "common/EdgeBleed.h"

#include <algorithm>
#include <cmath>

namespace ximo::painter {

namespace {

struct Level {
  int width, height;
  std::vector<float> rgbw;  // alpha-weighted colour sums and the weight, 4 per pixel
};

}  // namespace

void bleedEdgeColors(std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<Level> levels;
  Level base{width, height, std::vector<float>(static_cast<std::size_t>(width) * height * 4)};
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    const float w = rgba[4 * i + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) base.rgbw[4 * i + c] = rgba[4 * i + c] / 255.0f * w;
    base.rgbw[4 * i + 3] = w;
  }
  levels.push_back(std::move(base));
  while (levels.back().width > 1 || levels.back().height > 1) {
    const Level& fine = levels.back();
    Level coarse{std::max(1, (fine.width + 1) / 2), std::max(1, (fine.height + 1) / 2), {}};
    coarse.rgbw.assign(static_cast<std::size_t>(coarse.width) * coarse.height * 4, 0);
    for (int y = 0; y < fine.height; ++y) {
      for (int x = 0; x < fine.width; ++x) {
        const std::size_t from = 4 * (static_cast<std::size_t>(y) * fine.width + x);
        const std::size_t to = 4 * (static_cast<std::size_t>(y / 2) * coarse.width + x / 2);
        for (int c = 0; c < 4; ++c) coarse.rgbw[to + c] += fine.rgbw[from + c];
      }
    }
    levels.push_back(std::move(coarse));
  }
  // Push: from the coarsest level down, every weightless pixel takes the bilinear colour of the
  // level below it; pixels with weight keep their own mean colour.
  for (std::size_t l = levels.size() - 1; l-- > 0;) {
    Level& fine = levels[l];
    const Level& coarse = levels[l + 1];
    auto coarseColor = [&](int x, int y, int c) {
      const std::size_t i = 4 * (static_cast<std::size_t>(y) * coarse.width + x);
      const float w = coarse.rgbw[i + 3];
      return w > 0 ? coarse.rgbw[i + c] / w : 0.0f;
    };
    for (int y = 0; y < fine.height; ++y) {
      for (int x = 0; x < fine.width; ++x) {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * fine.width + x);
        if (fine.rgbw[i + 3] > 0) continue;
        const float fx = std::clamp((x + 0.5f) / 2 - 0.5f, 0.0f, coarse.width - 1.0f);
        const float fy = std::clamp((y + 0.5f) / 2 - 0.5f, 0.0f, coarse.height - 1.0f);
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, coarse.width - 1), y1 = std::min(y0 + 1, coarse.height - 1);
        const float tx = fx - x0, ty = fy - y0;
        for (int c = 0; c < 3; ++c) {
          const float top = coarseColor(x0, y0, c) * (1 - tx) + coarseColor(x1, y0, c) * tx;
          const float bottom = coarseColor(x0, y1, c) * (1 - tx) + coarseColor(x1, y1, c) * tx;
          // Stored with weight 1 so the next finer level reads it as a plain colour.
          fine.rgbw[i + c] = top * (1 - ty) + bottom * ty;
        }
        fine.rgbw[i + 3] = 1;
      }
    }
  }
  const Level& full = levels.front();
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    if (rgba[4 * i + 3] != 0) continue;
    for (int c = 0; c < 3; ++c) {
      rgba[4 * i + c] = static_cast<std::uint8_t>(
          std::lround(std::clamp(full.rgbw[4 * i + c], 0.0f, 1.0f) * 255));
    }
  }
}

}  // namespace ximo::painter
