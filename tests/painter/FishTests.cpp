// The fish pictures: size and channels, the body filling the species' body ellipse, clear
// corners and borders, edge colours carried into the transparent area, and identical bytes when
// painted again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PainterRun.h"
#include "fish/BodyEllipse.h"
#include "model/Species.h"

namespace ximo::painter {
namespace {

struct Picture : ximo::testing::Image {
  int alpha(int x, int y) const { return at(x, y)[3]; }
  const unsigned char* rgb(int x, int y) const { return at(x, y); }
};

Picture load(Species species) {
  return {testing::paintedImage(std::string(rawValue(species)) + ".png", 4)};
}

class FishPicture : public ::testing::TestWithParam<Species> {};

TEST_P(FishPicture, IsAFourChannelImageOfTheFishSize) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded()) << p.failure;
  EXPECT_EQ(p.width, fishImageWidth);
  EXPECT_EQ(p.height, fishImageHeight);
  EXPECT_EQ(p.channels, 4);
}

TEST_P(FishPicture, BodyFillsItsEllipse) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded());
  const BodyEllipse e = bodyEllipse(GetParam());
  const int cx = static_cast<int>(e.cx * p.width), cy = static_cast<int>(e.cy * p.height);
  EXPECT_GE(p.alpha(cx, cy), 230) << "body centre";
  int inside = 0, solid = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const float u = ((x + 0.5f) / p.width - e.cx) / e.rx;
      const float v = ((y + 0.5f) / p.height - e.cy) / e.ry;
      if (u * u + v * v > 1) continue;
      ++inside;
      if (p.alpha(x, y) >= 230) ++solid;
    }
  }
  EXPECT_GE(solid, inside * 85 / 100) << solid << " of " << inside << " ellipse pixels opaque";
}

TEST_P(FishPicture, CornersAndBorderAreClear) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded());
  // Corners: an 8 × 8 block each; the border: no fin may be cut off by the image edge.
  for (const auto& [x0, y0] :
       {std::pair{0, 0}, {p.width - 8, 0}, {0, p.height - 8}, {p.width - 8, p.height - 8}}) {
    for (int y = y0; y < y0 + 8; ++y) {
      for (int x = x0; x < x0 + 8; ++x) ASSERT_EQ(p.alpha(x, y), 0) << x << "," << y;
    }
  }
  for (int x = 0; x < p.width; ++x) {
    EXPECT_EQ(p.alpha(x, 0), 0) << "top " << x;
    EXPECT_EQ(p.alpha(x, p.height - 1), 0) << "bottom " << x;
  }
  for (int y = 0; y < p.height; ++y) {
    EXPECT_EQ(p.alpha(0, y), 0) << "left " << y;
    EXPECT_EQ(p.alpha(p.width - 1, y), 0) << "right " << y;
  }
}

// Transparent pixels next to the fish carry its edge colour, so filtering never darkens the
// outline: their colour is close to that of their painted neighbours.
TEST_P(FishPicture, TransparentPixelsCarryTheEdgeColour) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded());
  double difference = 0;
  int count = 0;
  for (int y = 1; y + 1 < p.height; ++y) {
    for (int x = 1; x + 1 < p.width; ++x) {
      if (p.alpha(x, y) != 0) continue;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (p.alpha(x + dx, y + dy) == 0) continue;
        for (int c = 0; c < 3; ++c)
          difference += std::abs(p.rgb(x, y)[c] - p.rgb(x + dx, y + dy)[c]);
        count += 3;
      }
    }
  }
  ASSERT_GT(count, 0);
  EXPECT_LT(difference / count, 40) << "mean channel step from edge to transparent neighbour";
}

// Fins are translucent at their rims: behind the body ellipse, where only the tail fin is painted,
// pixels just inside the picture's edge are clearly more transparent than pixels deep inside it.
TEST_P(FishPicture, TailFinThinsOutTowardsItsRim) {
  const Picture p = load(GetParam());
  ASSERT_TRUE(p.decoded());
  const BodyEllipse e = bodyEllipse(GetParam());
  const int tailEnd = static_cast<int>((e.cx - e.rx) * p.width) - 12;
  // City-block distance of each painted pixel from the nearest clear one, two sweeps.
  const int far = p.width + p.height;
  std::vector<int> depth(static_cast<size_t>(p.width * p.height));
  auto at = [&](int x, int y) -> int& { return depth[static_cast<size_t>(y * p.width + x)]; };
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      at(x, y) = p.alpha(x, y) == 0 ? 0 : far;
      if (x > 0) at(x, y) = std::min(at(x, y), at(x - 1, y) + 1);
      if (y > 0) at(x, y) = std::min(at(x, y), at(x, y - 1) + 1);
    }
  }
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = p.width - 1; x >= 0; --x) {
      if (x + 1 < p.width) at(x, y) = std::min(at(x, y), at(x + 1, y) + 1);
      if (y + 1 < p.height) at(x, y) = std::min(at(x, y), at(x, y + 1) + 1);
    }
  }
  double rim = 0, inner = 0;
  int rimCount = 0, innerCount = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < tailEnd; ++x) {
      const int d = at(x, y);
      if (d >= 2 && d <= 4) rim += p.alpha(x, y), ++rimCount;
      if (d >= 16) inner += p.alpha(x, y), ++innerCount;
    }
  }
  ASSERT_GT(rimCount, 0);
  ASSERT_GT(innerCount, 0) << "the tail fin is at least 32 pixels across";
  EXPECT_LT(rim / rimCount, 0.7 * inner / innerCount)
      << "mean alpha at the rim " << rim / rimCount << ", inside " << inner / innerCount;
}

INSTANTIATE_TEST_SUITE_P(AllSpecies, FishPicture, ::testing::ValuesIn(allSpecies),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

TEST(FishPictures, PaintingAgainGivesTheSameBytes) {
  std::vector<std::string> names;
  for (const Species species : allSpecies) names.push_back(std::string(rawValue(species)) + ".png");
  testing::expectSameBytesWhenPaintedAgain("fish", names);
}

}  // namespace
}  // namespace ximo::painter
