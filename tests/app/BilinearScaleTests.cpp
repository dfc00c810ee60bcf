// Scaling a read-back frame: against bilinear sampling computed exactly, for up- and downscales
// whose rows are reused, skipped and clamped at the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include <QImage>
#include <QThreadPool>

#include "app/canvas/BilinearScale.h"

namespace ximo {
namespace {

QImage noise(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
  }
  return image;
}

// Channel `shift` of `source` sampled at the centre of target pixel (x, y), in exact arithmetic.
double exactSample(const QImage& source, QSize target, int x, int y, int shift) {
  const auto at = [](int i, int from, int to) {
    return std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
  };
  const double sx = at(x, source.width(), target.width());
  const double sy = at(y, source.height(), target.height());
  const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
  const int x1 = std::min(x0 + 1, source.width() - 1), y1 = std::min(y0 + 1, source.height() - 1);
  const auto channel = [&](int px, int py) { return (source.pixel(px, py) >> shift) & 0xff; };
  const double fx = sx - x0, fy = sy - y0;
  const double top = channel(x0, y0) * (1 - fx) + channel(x1, y0) * fx;
  const double bottom = channel(x0, y1) * (1 - fx) + channel(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

TEST(BilinearScale, MatchesExactSamplingWithinTwoLevels) {
  struct Case {
    QSize from, to;
  };
  const Case cases[] = {
      {{9, 5}, {9, 5}},    // same size: a copy
      {{9, 5}, {25, 13}},  // up: rows reused from one target row to the next
      {{9, 5}, {10, 6}},   // up by a little, as a render scale of 0.9 does
      {{17, 11}, {6, 4}},  // down: rows skipped
      {{1, 1}, {4, 3}},    // one pixel fills everything
      {{6, 1}, {12, 5}},   // one row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " to "
                                    << c.to.width() << "x" << c.to.height());
    const QImage source = noise(c.from.width(), c.from.height());
    QImage target(c.to, QImage::Format_RGB32);
    target.fill(0);
    scaleBilinear(source, target);
    double worst = 0;
    for (int y = 0; y < c.to.height(); ++y) {
      for (int x = 0; x < c.to.width(); ++x) {
        EXPECT_EQ(target.pixel(x, y) >> 24, 0xffu);
        for (int shift : {0, 8, 16}) {
          const double got = (target.pixel(x, y) >> shift) & 0xff;
          worst = std::max(worst, std::abs(got - exactSample(source, c.to, x, y, shift)));
        }
      }
    }
    EXPECT_LE(worst, 2.0);
  }
}

TEST(BilinearScale, BandsScaledOnAPoolMakeTheSameImage) {
  const QImage source = noise(23, 41);
  QImage alone(70, 333, QImage::Format_RGB32), banded(alone.size(), QImage::Format_RGB32);
  scaleBilinear(source, alone);
  QThreadPool pool;
  pool.setMaxThreadCount(3);
  banded.fill(0);
  scaleBilinear(source, banded, &pool);
  EXPECT_EQ(banded, alone);
}

TEST(BilinearScale, LeavesImagesItCannotScaleAlone) {
  QImage target(4, 4, QImage::Format_RGB32);
  target.fill(0xff123456u);
  scaleBilinear(QImage(), target);
  scaleBilinear(QImage(3, 3, QImage::Format_Grayscale8), target);
  EXPECT_EQ(target.pixel(2, 2), 0xff123456u);
}

}  // namespace
}  // namespace ximo
