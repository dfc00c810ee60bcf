// Fish shell parts: each side and detail level holds exactly the triangles that survive when the
// full shell's vertices snap to the level's grid lines, the ranges tile the index buffer, the part
// a fish needs follows its heading and its cell size on screen, and runs keep the drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/FishDetail.h"
#include "render/FishShell.h"

namespace ximo {
namespace {

using Triangle = std::array<int, 3>;

// The full shell's triangles of one side with every vertex moved to the next kept row and column
// (the last ones always kept); triangles left with two equal corners cover nothing and are dropped.
std::vector<Triangle> snappedTriangles(int side, int level) {
  const int step = 1 << level;
  const auto snap = [step](int vertex) {
    const int row = std::min((vertex / 29 + step - 1) / step * step, 14);
    const int column = std::min((vertex % 29 + step - 1) / step * step, 28);
    return 29 * row + column;
  };
  const std::vector<std::uint16_t> indices = fishShellMesh(Species::tetra).indices;
  std::vector<Triangle> triangles;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    if ((indices[i] >= 435) != (side == 1)) continue;
    const Triangle t = {snap(indices[i] % 435), snap(indices[i + 1] % 435),
                        snap(indices[i + 2] % 435)};
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) triangles.push_back(t);
  }
  return triangles;
}

TEST(FishDetail, EachPartHoldsTheSnappedTrianglesOfItsSideInOrder) {
  const std::vector<std::uint16_t> indices = shellDetailIndices();
  for (int side = 0; side < 2; ++side) {
    for (int level = 0; level < shellDetailLevels; ++level) {
      SCOPED_TRACE(testing::Message() << "side " << side << " level " << level);
      const ShellRange range = shellDetailRange({side, level});
      ASSERT_EQ(range.offset % 2, 0u);
      ASSERT_LE(range.offset / 2 + range.count, indices.size());
      std::vector<Triangle> part;
      for (int i = 0; i < range.count; i += 3) {
        Triangle t{};
        for (int corner = 0; corner < 3; ++corner) {
          const int number = indices[range.offset / 2 + i + corner];
          EXPECT_EQ(number / 870, level);  // the level the vertex function reads back
          EXPECT_EQ(number % 870 / 435, side);
          t[corner] = number % 435;
        }
        part.push_back(t);
      }
      EXPECT_EQ(part, snappedTriangles(side, level));
    }
  }
}

TEST(FishDetail, RangesTileTheIndexBufferSideBySide) {
  struct Case {
    ShellPart part;
    std::size_t offset;
    int count;
  };
  // 14 × 28, 7 × 14 and 4 × 7 cells of two triangles.
  const Case cases[] = {{{0, 0}, 0, 2352},    {{0, 1}, 4704, 588},  {{0, 2}, 5880, 168},
                        {{1, 0}, 6216, 2352}, {{1, 1}, 10920, 588}, {{1, 2}, 12096, 168}};
  for (const Case& c : cases) {
    const ShellRange range = shellDetailRange(c.part);
    EXPECT_EQ(range.offset, c.offset) << c.part.side << "/" << c.part.level;
    EXPECT_EQ(range.count, c.count) << c.part.side << "/" << c.part.level;
  }
  EXPECT_EQ(shellDetailIndices().size(), 6216u);
}

FishInstance fishOf(float heading, float length) {
  return {.body = {0.5f, 0.5f, length, length},
          .motion = {std::cos(heading), 0.0f, std::sin(heading), 0.0f},
          .light = {1.0f, 0.0f, 0.0f, 0.0f}};
}

ShellErrors tetraErrors() {
  const FishShellMesh mesh = fishShellMesh(Species::tetra);
  return shellErrors(std::span(mesh.vertices).first(435));
}

TEST(FishDetail, CoarseLevelsStrayByTheirBulgeTheMoreTheFinerTheGrid) {
  const ShellErrors errors = tetraErrors();
  EXPECT_EQ(errors.bulge[0], 0.0f);
  EXPECT_GT(errors.bulge[1], 0.01f);  // the bulge swells like a square root at the outline
  EXPECT_GT(errors.bulge[2], errors.bulge[1]);
  EXPECT_LT(errors.bulge[2], 0.097f);  // never more than the thickness
}

TEST(FishDetail, ThePartFollowsTheHeadingAndTheOutlinesErrorOnScreen) {
  // 1400 pixels wide at aspect 2. Seen from the side only the tail wave strays, by less than half
  // a pixel on every 4th line up to fish of about 0.3 of the view; turned, the bulge strays by
  // some hundredths of the fish's length on screen.
  struct Case {
    float heading, length;
    ShellPart part;
  };
  const Case cases[] = {
      {0.0f, 0.3f, {0, 2}},      // side on, 420 px long: every 4th line
      {3.14159f, 0.3f, {1, 2}},  // heading left shows the second side
      {0.5f, 0.1f, {0, 0}},      // turned by 0.5 radians, 140 px long: the full grid
      {0.5f, 0.005f, {0, 2}},    // the same turn, 7 px long: every 4th line
      {2.0f, 0.1f, {1, 0}},      // turned beyond the viewer, heading left
  };
  for (const Case& c : cases) {
    const FishInstance fish = fishOf(c.heading, c.length);
    EXPECT_EQ(shellPart(fish, 2.0f, 1400.0f, tetraErrors()), c.part)
        << c.heading << " " << c.length;
    EXPECT_EQ(shellPart(fish, 2.0f, 1400.0f, fullGridOnly).level, 0);
  }
  // A turn between the two: the finer level in a drawable twice as wide.
  const FishInstance turned = fishOf(0.5f, 0.02f);
  EXPECT_LT(shellPart(turned, 2.0f, 2800.0f, tetraErrors()).level,
            shellPart(turned, 2.0f, 700.0f, tetraErrors()).level);
}

TEST(FishDetail, RunsGroupNeighboursAndKeepTheDrawingOrder) {
  const ShellErrors errors = tetraErrors();
  const std::vector<FishInstance> fish = {fishOf(0.5f, 0.1f), fishOf(0.5f, 0.1f),
                                          fishOf(2.6f, 0.1f), fishOf(0.5f, 0.1f),
                                          fishOf(0.5f, 0.005f)};
  const std::vector<ShellRun> runs = shellRuns(fish, 2.0f, 1400.0f, errors);
  const std::vector<std::pair<ShellPart, std::size_t>> expected = {
      {{0, 0}, 2}, {{1, 0}, 1}, {{0, 0}, 1}, {{0, 2}, 1}};
  ASSERT_EQ(runs.size(), expected.size());
  const FishInstance* next = fish.data();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].part, expected[i].first) << i;
    EXPECT_EQ(runs[i].fish.size(), expected[i].second) << i;
    EXPECT_EQ(runs[i].fish.data(), next) << i;
    next += runs[i].fish.size();
  }
  EXPECT_TRUE(shellRuns({}, 2.0f, 1400.0f, errors).empty());
}

}  // namespace
}  // namespace ximo
