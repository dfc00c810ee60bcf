// An RGBA float raster with premultiplied alpha, and the one operation every painting uses:
// laying a shaded shape over it pixel by pixel inside a box.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Math.h"
#include "common/Parallel.h"

namespace ximo::painter {

// A colour with its coverage, straight (not premultiplied): what a shape leaves at one pixel.
struct Paint {
  Color color;
  float alpha = 0;
};

struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// Pixel-space rectangle [x0, x1) × [y0, y1).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The pixels touched by a shape spanning [left, right] × [top, bottom], with a margin.
Box boxAround(float left, float top, float right, float bottom, float margin = 2);

class Canvas {
 public:
  Canvas(int width, int height, Pixel fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Straight colour of a pixel (black where fully transparent).
  Color colorAt(int x, int y) const;
  // Bilinear lookup at pixel-space point (pixel centres at +0.5), clamped at the borders.
  Pixel sample(float x, float y) const;

  // Source-over of a straight colour with coverage `alpha`.
  void blend(int x, int y, Color color, float alpha) {
    if (alpha <= 0) return;
    Pixel& p = at(x, y);
    const float keep = 1 - alpha;
    p.r = color.r * alpha + p.r * keep;
    p.g = color.g * alpha + p.g * keep;
    p.b = color.b * alpha + p.b * keep;
    p.a = alpha + p.a * keep;
  }

  // Lays shade(x, y) → Paint over every pixel of the box (clipped to the canvas); x and y are
  // the pixel centre. shade must not read this canvas.
  template <class Shade>
  void paint(Box box, Shade&& shade) {
    box = clip(box);
    parallelRows(box.y0, box.y1, box.x1 - box.x0, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
          const Paint p = shade(x + 0.5f, y + 0.5f);
          blend(x, y, p.color, p.alpha);
        }
      }
    });
  }
  void paintAll(auto&& shade) { paint(Box{0, 0, width_, height_}, shade); }

  // Lays `layer` (same size) over this canvas.
  void composite(const Canvas& layer, float opacity = 1);
  Box clip(Box box) const;

  // 8-bit output: straight RGBA, or RGB over opaque with a tiny ordered dither against banding.
  std::vector<std::uint8_t> rgba8() const;
  std::vector<std::uint8_t> rgb8() const;

  std::vector<Pixel>& pixels() { return pixels_; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<Pixel> pixels_;
};

}  // namespace ximo::painter
