// Pixel-by-pixel comparison of two decoded pictures and its one-line account.
#include "PictureDifference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ximo::testing {

namespace {

// 273126 → "273 126": the figures read as the notes write them.
std::string grouped(long value) {
  std::string digits = std::to_string(value);
  // Working from the right keeps the positions still to come valid: 1234567 gets a space at 4,
  // then at 1. Stopping at 0 keeps 123 free of a leading space.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), " ");
  }
  return digits;
}

}  // namespace

PictureDifference pictureDifference(const Image& before, const Image& after) {
  PictureDifference difference;
  // Fewer than three components are turned down as well, because the loop reads three bytes of
  // each pixel.
  if (before.width != after.width || before.height != after.height ||
      before.components != after.components || before.components < 3) {
    difference.sameSize = false;
    return difference;
  }
  difference.pixels = static_cast<long>(before.width) * before.height;
  const int components = before.components;
  int peak = 0;
  for (long i = 0; i < difference.pixels; ++i) {
    const unsigned char* a = before.pixels.data() + i * components;
    const unsigned char* b = after.pixels.data() + i * components;
    const int change =
        std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    difference.moved += change > 0;
    // Whole-number form of change / 255 > 0.1: a change of 25 does not count, 26 does.
    difference.movedFar += change * 10 > 255;
    peak = std::max(peak, change);
  }
  difference.peak = peak / 255.0;
  return difference;
}

std::string describe(const PictureDifference& difference) {
  if (!difference.sameSize) return "different sizes";
  if (difference.moved == 0) return "identical";
  char share[32], peak[16];
  // The lower bound of 1 keeps a difference filled in without a pixel count from dividing by zero.
  const double percent = 100.0 * static_cast<double>(difference.moved) /
                         static_cast<double>(std::max(difference.pixels, 1L));
  // Small shares get three decimals, so 0.004 % does not read as 0.0 %.
  std::snprintf(share, sizeof share, percent < 0.1 ? "%.3f %%" : "%.1f %%", percent);
  std::snprintf(peak, sizeof peak, "%.2f", difference.peak);
  return grouped(difference.moved) + " px (" + share + "), " + grouped(difference.movedFar) +
         " > 10 %, peak " + peak;
}

}  // namespace ximo::testing
