// A slowly varying scalar field sampled on a coarse grid and read back with bilinear
// interpolation: full-picture noise at a fraction of the cost.
#pragma once

#include <vector>

#include "common/Canvas.h"
#include "common/Parallel.h"

namespace ximo::painter {

class CoarseField {
 public:
  // Samples fn(x, y) (pixels) every `step` pixels over a box of the picture.
  template <class Fn>
  CoarseField(Box box, int step, Fn&& fn)
      : x0_(static_cast<float>(box.x0)),
        y0_(static_cast<float>(box.y0)),
        step_(step),
        columns_((box.x1 - box.x0) / step + 2),
        rows_((box.y1 - box.y0) / step + 2),
        values_(static_cast<std::size_t>(columns_) * rows_) {
    parallelRows(0, rows_, columns_ * 16, [&](int first, int last) {
      for (int j = first; j < last; ++j) {
        for (int i = 0; i < columns_; ++i) {
          values_[static_cast<std::size_t>(j) * columns_ + i] =
              fn(x0_ + static_cast<float>(i * step_), y0_ + static_cast<float>(j * step_));
        }
      }
    });
  }
  // The same over a whole picture of width × height.
  template <class Fn>
  CoarseField(int width, int height, int step, Fn&& fn)
      : CoarseField(Box{0, 0, width, height}, step, fn) {}

  float at(float x, float y) const;

 private:
  float x0_, y0_;
  int step_, columns_, rows_;
  std::vector<float> values_;
};

}  // namespace ximo::painter
