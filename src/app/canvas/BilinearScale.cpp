// Separable bilinear scaling on packed pixels: each source row the target needs is interpolated
// horizontally once into a cached row, and every target row blends the two cached rows.
#include "app/canvas/BilinearScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <latch>
#include <utility>
#include <vector>

#include <QThreadPool>

namespace ximo {

namespace {

// For each target position: the first source sample and the weight (0…256) of the next one.
struct Tap {
  int first, next;
  std::uint16_t weight;
};

std::vector<Tap> taps(int sourceLength, int targetLength) {
  std::vector<Tap> result(static_cast<std::size_t>(targetLength));
  const double step = static_cast<double>(sourceLength) / targetLength;
  for (int i = 0; i < targetLength; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
    const int first = static_cast<int>(at);
    result[static_cast<std::size_t>(i)] = {
        first, std::min(first + 1, sourceLength - 1),
        static_cast<std::uint16_t>(std::lround((at - first) * 256))};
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

// The taps and weights shared by every band of one scaling, and where the pixels are: taken once
// on the calling thread, since QImage's own row access is not safe from several threads.
struct Scaling {
  const std::uint8_t* source;
  qsizetype sourceStride;
  std::uint8_t* target;
  qsizetype targetStride;
  std::size_t width;
  std::vector<Tap> across, down;
  std::vector<std::uint16_t> weights;  // across's weights, one per byte of a target row
};

// Target rows [first, end): each band interpolates the source rows it needs on its own.
void scaleRows(const Scaling& scaling, int first, int end) {
  const std::size_t width = scaling.width;
  std::vector<std::uint32_t> left(width), right(width), upper(width), lower(width);
  int upperRow = -1, lowerRow = -1;
  // A source row interpolated across: its samples gathered in pairs, then blended.
  const auto interpolate = [&](int sourceRow, std::vector<std::uint32_t>& into) {
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(scaling.source + sourceRow * scaling.sourceStride);
    for (std::size_t x = 0; x < width; ++x) {
      left[x] = in[scaling.across[x].first];
      right[x] = in[scaling.across[x].next];
    }
    blendRows(bytes(left), bytes(right), reinterpret_cast<std::uint8_t*>(into.data()), width * 4,
              scaling.weights.data());
  };

  for (int y = first; y < end; ++y) {
    const Tap& tap = scaling.down[static_cast<std::size_t>(y)];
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
    blendRows(bytes(upper), bytes(lower), scaling.target + y * scaling.targetStride, width * 4,
              tap.weight);
  }
}

}  // namespace

void scaleBilinear(const QImage& source, QImage& target, QThreadPool* pool) {
  if (source.isNull() || target.isNull() || source.depth() != 32 || target.depth() != 32) return;
  Scaling scaling{.source = source.constBits(),
                  .sourceStride = source.bytesPerLine(),
                  .target = target.bits(),
                  .targetStride = target.bytesPerLine(),
                  .width = static_cast<std::size_t>(target.width()),
                  .across = taps(source.width(), target.width()),
                  .down = taps(source.height(), target.height()),
                  .weights = {}};
  scaling.weights.resize(scaling.width * 4);
  for (std::size_t x = 0; x < scaling.width; ++x) {
    std::fill_n(scaling.weights.begin() + static_cast<std::ptrdiff_t>(x * 4), 4,
                scaling.across[x].weight);
  }

  // Bands of at least 32 rows, one per pool thread and one on this thread.
  const int height = target.height();
  const int bands = pool ? std::clamp(std::min(pool->maxThreadCount() + 1, height / 32), 1, 16) : 1;
  const auto bandStart = [&](int band) { return height * band / bands; };
  // Not the pool's waitForDone: that also ends its threads, and starting them anew costs more
  // than the scaling.
  std::latch done(bands - 1);
  for (int band = 1; band < bands; ++band) {
    pool->start([&scaling, &done, first = bandStart(band), end = bandStart(band + 1)] {
      scaleRows(scaling, first, end);
      done.count_down();
    });
  }
  scaleRows(scaling, 0, bandStart(1));
  done.wait();
}

}  // namespace ximo
