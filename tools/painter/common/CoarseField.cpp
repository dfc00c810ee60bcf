// Bilinear reading of a coarse field.
#include "common/CoarseField.h"

#include <algorithm>

namespace ximo::painter {

float CoarseField::at(float x, float y) const {
  // Stopping just short of the last column keeps i + 1 in the row: with 5 columns fx ends at
  // 3.999, reading columns 3 and 4. Rows need the same for row1.
  const float fx = std::clamp((x - x0_) / step_, 0.0f, columns_ - 1.001f);
  const float fy = std::clamp((y - y0_) / step_, 0.0f, rows_ - 1.001f);
  const int i = static_cast<int>(fx), j = static_cast<int>(fy);
  const float tx = fx - i, ty = fy - j;
  const float* row0 = &values_[static_cast<std::size_t>(j) * columns_ + i];
  const float* row1 = row0 + columns_;
  return (row0[0] * (1 - tx) + row0[1] * tx) * (1 - ty) + (row1[0] * (1 - tx) + row1[1] * tx) * ty;
}

}  // namespace ximo::painter
