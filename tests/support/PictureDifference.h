// How far one picture moved from another: the pixels that differ at all, those that differ by more
// than a tenth of full scale, and the largest difference. A pixel's difference is the largest of
// its colour channels' (0…1).
#pragma once

#include <string>

#include "ImageReading.h"

namespace ximo::testing {

struct PictureDifference {
  long moved = 0;     // pixels with any channel changed
  long movedFar = 0;  // pixels changed by more than 0.1
  double peak = 0;    // the largest channel change, 0…1
  long pixels = 0;    // pixels compared
  bool sameSize = true;

  bool identical() const { return sameSize && moved == 0; }
};

// Both images decoded with the same component count; RGB is compared, alpha is not.
PictureDifference pictureDifference(const Image& before, const Image& after);

// "273 126 px (27.9 %), 6 222 > 10 %, peak 0.82", or "identical", or the two sizes.
std::string describe(const PictureDifference& difference);

}  // namespace ximo::testing
