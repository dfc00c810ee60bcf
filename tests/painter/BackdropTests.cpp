// The backdrop pictures: decodable JPEGs of the tank's 2:1 size, a floor low in the picture that
// differs from the water above it, calm open water in the middle, no holes of black, and
// identical bytes when painted again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PainterRun.h"

namespace ximo::painter {
namespace {

struct Picture : ximo::testing::Image {
  float luma(int x, int y) const {
    const unsigned char* p = at(x, y);
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
  }
};

Picture load(const std::string& name) {
  return {testing::paintedImage(name, 3)};
}

// Mean absolute step between neighbouring pixels over a band of rows and columns (fractions):
// how busy that part of the picture is.
float busyness(const Picture& p, float top, float bottom, float left, float right) {
  double sum = 0;
  long count = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height) - 1; ++y) {
    for (int x = static_cast<int>(left * p.width); x < static_cast<int>(right * p.width) - 1; ++x) {
      sum +=
          std::fabs(p.luma(x + 1, y) - p.luma(x, y)) + std::fabs(p.luma(x, y + 1) - p.luma(x, y));
      count += 2;
    }
  }
  return static_cast<float>(sum / std::max(count, 1L));
}

float meanLuma(const Picture& p, float top, float bottom) {
  double sum = 0;
  long count = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y) {
    for (int x = 0; x < p.width; ++x, ++count) sum += p.luma(x, y);
  }
  return static_cast<float>(sum / std::max(count, 1L));
}

class Backdrop : public ::testing::TestWithParam<std::string> {};

TEST_P(Backdrop, DecodesAtTheTankShape) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded()) << p.failure;
  EXPECT_EQ(p.width, 2048);
  EXPECT_EQ(p.height, 1024);
  EXPECT_EQ(p.channels, 3);
}

TEST_P(Backdrop, FloorIsLowAndMiddleWaterIsCalm) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded());
  // The floor (sand, gravel or pebbles) at the bottom is textured; the open water where most
  // fish swim, the central half of the middle band, is much smoother.
  const float floor = busyness(p, 0.9f, 1.0f, 0.0f, 1.0f);
  const float middle = busyness(p, 0.3f, 0.6f, 0.3f, 0.7f);
  EXPECT_GT(floor, 2.0f) << "floor " << floor;
  EXPECT_GT(floor, 10 * middle) << "floor " << floor << ", middle water " << middle;
  EXPECT_LT(middle, 1.0f);
  // Water continues to the top edge (the surface is drawn over it later): the top band is
  // smooth too, and not a flat colour either.
  const float top = busyness(p, 0.0f, 0.12f, 0.0f, 1.0f);
  EXPECT_LT(top, 1.0f);
  EXPECT_GT(meanLuma(p, 0.0f, 0.12f), 40) << "top band is dark";
}

TEST_P(Backdrop, HasNoHolesOfBlack) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded());
  long black = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.at(x, y);
      if (c[0] < 6 && c[1] < 6 && c[2] < 6) ++black;
    }
  }
  EXPECT_LT(black, static_cast<long>(p.width) * p.height / 200) << black << " black pixels";
}

INSTANTIATE_TEST_SUITE_P(AllHabitats, Backdrop,
                         ::testing::Values("habitat.jpg", "stream.jpg", "reef.jpg"),
                         [](const auto& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

TEST(Backdrops, PaintingAgainGivesTheSameBytes) {
  testing::expectSameBytesWhenPaintedAgain("backdrops", {"habitat.jpg", "stream.jpg", "reef.jpg"});
}

}  // namespace
}  // namespace ximo::painter
