// Fish shell parts: each side and detail level holds exactly the triangles that survive when the
// full shell's vertices snap to the level's grid lines, the ranges tile the index buffer, the part
// a fish needs follows its heading and its cell size on screen, and runs keep the drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

FishInstance fishOf(float cosine, float length, float height) {
  return {.body = {0.5f, 0.5f, length, height},
          .motion = {cosine, 0.0f, 0.0f, 0.0f},
          .light = {1.0f, 0.0f, 0.0f, 0.0f}};
}

TEST(FishDetail, ThePartFollowsTheHeadingAndTheCellSizeOnScreen) {
  // 1400 pixels wide at aspect 2: a cell is length × 50 or height × 50 pixels, the larger; cells
  // up to 11 pixels at step 4 (2.75 each) or step 2 (5.5 each) are coarse enough.
  struct Case {
    float cosine, length, height;
    ShellPart part;
  };
  const Case cases[] = {
      {1.0f, 0.054f, 0.02f, {0, 2}},  // 2.7 px cells: every 4th line
      {1.0f, 0.056f, 0.02f, {0, 1}},  // 2.8 px: every 2nd line
      {1.0f, 0.108f, 0.02f, {0, 1}},  // 5.4 px: still every 2nd
      {1.0f, 0.112f, 0.02f, {0, 0}},  // 5.6 px: every line
      {1.0f, 0.02f, 0.12f, {0, 0}},   // a tall fish is sized by its height
      {-1.0f, 0.05f, 0.02f, {1, 2}},  // heading left shows the second side
      {-0.01f, 0.3f, 0.3f, {1, 0}},   // almost edge-on, still left
      {0.0f, 0.3f, 0.3f, {0, 0}},     // exactly edge-on counts as right
  };
  for (const Case& c : cases) {
    const ShellPart part = shellPart(fishOf(c.cosine, c.length, c.height), 2.0f, 1400.0f);
    EXPECT_EQ(part, c.part) << c.cosine << " " << c.length << " " << c.height;
  }
  // The same fish in a drawable half as wide has half the cells' pixels.
  EXPECT_EQ(shellPart(fishOf(1.0f, 0.108f, 0.02f), 2.0f, 700.0f), (ShellPart{0, 2}));
}

TEST(FishDetail, RunsGroupNeighboursAndKeepTheDrawingOrder) {
  const std::vector<FishInstance> fish = {fishOf(1, 0.3f, 0.1f), fishOf(1, 0.3f, 0.1f),
                                          fishOf(-1, 0.3f, 0.1f), fishOf(1, 0.3f, 0.1f),
                                          fishOf(1, 0.05f, 0.02f)};
  const std::vector<ShellRun> runs = shellRuns(fish, 2.0f, 1400.0f);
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
  EXPECT_TRUE(shellRuns({}, 2.0f, 1400.0f).empty());
}

}  // namespace
}  // namespace ximo
