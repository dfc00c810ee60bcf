// The premultiplied RGBA float raster.
#include "common/Canvas.h"

#include <cmath>

namespace ximo::painter {

namespace {

std::uint8_t byte(float v) {
  // Clamping comes before the cast, so overshoot saturates at 0 or 255 instead of wrapping; 0.5
  // becomes 127.5 and rounds to 128.
  return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}

// A fixed per-pixel threshold in -0.5…0.5 of one 8-bit step.
float dither(int x, int y) {
  // Hashes the position alone, so a pixel gets the same offset on every run and in any order of
  // rows.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The offset stays within half an 8-bit step, so after rounding in `byte` a level of 100.3 comes
  // out as 101 in roughly 30% of pixels and as 100 in the rest, which keeps the mean.
  return (static_cast<float>(h & 0xffff) / 65535.0f - 0.5f) / 255.0f;
}

}  // namespace

Box boxAround(float left, float top, float right, float bottom, float margin) {
  // Rounds outwards, since x1 and y1 are exclusive: left 3.2 with margin 2 starts at 1, right 7.5
  // ends at 10. The result may reach outside the canvas; `paint` clips it.
  return {static_cast<int>(std::floor(left - margin)), static_cast<int>(std::floor(top - margin)),
          static_cast<int>(std::ceil(right + margin)),
          static_cast<int>(std::ceil(bottom + margin))};
}

Canvas::Canvas(int width, int height, Pixel fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

Color Canvas::colorAt(int x, int y) const {
  const Pixel& p = at(x, y);
  if (p.a <= 0) return {};
  return {p.r / p.a, p.g / p.a, p.b / p.a};
}

Pixel Canvas::sample(float x, float y) const {
  // Centres lie at +0.5, so the shift makes whole numbers fall on pixels: x = 3.0 becomes 2.5,
  // halfway between columns 2 and 3.
  const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // On the last column or row both neighbours become the same pixel, which avoids reading past the
  // raster.
  const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  const float tx = fx - x0, ty = fy - y0;
  auto lerp = [](const Pixel& a, const Pixel& b, float t) {
    return Pixel{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
  };
  return lerp(lerp(at(x0, y0), at(x1, y0), tx), lerp(at(x0, y1), at(x1, y1), tx), ty);
}

void Canvas::composite(const Canvas& layer, float opacity) {
  parallelRows(0, height_, width_, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Pixel& s = layer.at(x, y);
        Pixel& d = at(x, y);
        // Both sides are premultiplied, so opacity scales all four channels alike: layer alpha 0.5
        // at opacity 0.5 keeps 0.75 of what lies below.
        const float keep = 1 - s.a * opacity;
        d.r = s.r * opacity + d.r * keep;
        d.g = s.g * opacity + d.g * keep;
        d.b = s.b * opacity + d.b * keep;
        d.a = s.a * opacity + d.a * keep;
      }
    }
  });
}

Box Canvas::clip(Box box) const {
  // A box wholly outside comes back with its end before its start (columns 10 to 20 on a width of
  // 8 give 10 to 8), so callers must treat that as empty.
  return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width_),
          std::min(box.y1, height_)};
}

std::vector<std::uint8_t> Canvas::rgba8() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const Pixel& p = pixels_[i];
    // Undoes the premultiplication; zero alpha gives black here, which `writePng` later replaces.
    const float inverse = p.a > 0 ? 1 / p.a : 0;
    out[4 * i] = byte(p.r * inverse);
    out[4 * i + 1] = byte(p.g * inverse);
    out[4 * i + 2] = byte(p.b * inverse);
    out[4 * i + 3] = byte(p.a);
  }
  return out;
}

std::vector<std::uint8_t> Canvas::rgb8() const {
  std::vector<std::uint8_t> out(pixels_.size() * 3);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Pixel& p = at(x, y);
      // One offset serves all three channels, so the dither shifts brightness without adding
      // coloured grain.
      const float d = dither(x, y);
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * width_ + x);
      out[i] = byte(p.r + d);
      out[i + 1] = byte(p.g + d);
      out[i + 2] = byte(p.b + d);
    }
  }
  return out;
}

}  // namespace ximo::painter
