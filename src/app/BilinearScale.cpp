// Separable bilinear scaling on packed pixels: each source row the target needs is interpolated
// horizontally once into a cached row, and every target row blends the two cached rows.
#include "app/BilinearScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ximo {

namespace {

// For each target position: the first source sample and the weight (0…256) of the next one.
struct Tap {
  int first, next;
  std::uint32_t weight;
};

std::vector<Tap> taps(int sourceLength, int targetLength) {
  std::vector<Tap> result(static_cast<std::size_t>(targetLength));
  const double step = static_cast<double>(sourceLength) / targetLength;
  for (int i = 0; i < targetLength; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
    const int first = static_cast<int>(at);
    result[static_cast<std::size_t>(i)] = {
        first, std::min(first + 1, sourceLength - 1),
        static_cast<std::uint32_t>(std::lround((at - first) * 256))};
  }
  return result;
}

// out = ((256 − weight) × a + weight × b) / 256, rounded, channel by channel: written as plain
// byte loops so that the compiler vectorizes them.
void blendRows(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
               std::uint8_t* __restrict out, std::size_t count, std::uint16_t weight) {
  const std::uint16_t keep = 256 - weight;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * weight + 128) >> 8);
  }
}

void blendRows(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
               std::uint8_t* __restrict out, std::size_t count,
               const std::uint16_t* __restrict weights) {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>((a[i] * (256 - weights[i]) + b[i] * weights[i] + 128) >> 8);
  }
}

const std::uint8_t* bytes(const std::vector<std::uint32_t>& row) {
  return reinterpret_cast<const std::uint8_t*>(row.data());
}

}  // namespace

void scaleBilinear(const QImage& source, QImage& target) {
  if (source.isNull() || target.isNull() || source.depth() != 32 || target.depth() != 32) return;
  const auto width = static_cast<std::size_t>(target.width());
  const std::vector<Tap> across = taps(source.width(), target.width());
  const std::vector<Tap> down = taps(source.height(), target.height());
  std::vector<std::uint16_t> weights(width * 4);
  for (std::size_t x = 0; x < width; ++x) {
    std::fill_n(weights.begin() + static_cast<std::ptrdiff_t>(x * 4), 4,
                static_cast<std::uint16_t>(across[x].weight));
  }

  // A source row interpolated across: its samples gathered in pairs, then blended.
  std::vector<std::uint32_t> left(width), right(width), upper(width), lower(width);
  int upperRow = -1, lowerRow = -1;
  const auto interpolate = [&](int sourceRow, std::vector<std::uint32_t>& into) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(sourceRow));
    for (std::size_t x = 0; x < width; ++x) {
      left[x] = in[across[x].first];
      right[x] = in[across[x].next];
    }
    blendRows(bytes(left), bytes(right), reinterpret_cast<std::uint8_t*>(into.data()), width * 4,
              weights.data());
  };

  for (int y = 0; y < target.height(); ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y)];
    if (tap.first != upperRow) {
      if (tap.first == lowerRow) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        interpolate(tap.first, upper);
        upperRow = tap.first;
      }
    }
    if (tap.next != lowerRow) {
      interpolate(tap.next, lower);
      lowerRow = tap.next;
    }
    blendRows(bytes(upper), bytes(lower), target.scanLine(y), width * 4,
              static_cast<std::uint16_t>(tap.weight));
  }
}

}  // namespace ximo
