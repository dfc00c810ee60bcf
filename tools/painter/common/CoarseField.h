// A slowly varying scalar field sampled on a coarse grid and read back with bilinear
// interpolation: full-picture noise at a fraction of the cost.
#pragma once

#include <vector>

#include "common/Parallel.h"

namespace ximo::painter {

class CoarseField {
 public:
  // Samples fn(x, y) (pixels) every `step` pixels over width × height.
  template <class Fn>
  CoarseField(int width, int height, int step, Fn&& fn)
      : step_(step),
        columns_(width / step + 2),
        rows_(height / step + 2),
        values_(static_cast<std::size_t>(columns_) * rows_) {
    parallelRows(0, rows_, columns_ * 16, [&](int first, int last) {
      for (int j = first; j < last; ++j) {
        for (int i = 0; i < columns_; ++i) {
          values_[static_cast<std::size_t>(j) * columns_ + i] =
              fn(static_cast<float>(i * step_), static_cast<float>(j * step_));
        }
      }
    });
  }

  float at(float x, float y) const;

 private:
  int step_, columns_, rows_;
  std::vector<float> values_;
};

}  // namespace ximo::painter
