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

// The indices of one part and pass as triangles of side vertex numbers, checking the level and
// side each vertex number carries for the vertex function.
std::vector<Triangle> partTriangles(const ShellDetail& detail, ShellPart part, ShellPass pass) {
  const ShellRange range = detail.parts.range(part, pass);
  EXPECT_EQ(range.offset % 2, 0u);
  EXPECT_LE(range.offset / 2 + range.count, detail.indices.size());
  std::vector<Triangle> triangles;
  for (int i = 0; i + 2 < range.count; i += 3) {
    Triangle t{};
    for (int corner = 0; corner < 3; ++corner) {
      const int number = detail.indices[range.offset / 2 + i + corner];
      EXPECT_EQ(number / 870, part.level);
      EXPECT_EQ(number % 870 / 435, part.side);
      t[corner] = number % 435;
    }
    triangles.push_back(t);
  }
  return triangles;
}

TEST(FishDetail, EachPartHoldsTheSnappedTrianglesOfItsSideInOrderForEveryPass) {
  const ShellDetail detail = shellDetail(fullCoverage());
  for (const ShellPass pass : {ShellPass::solid, ShellPass::rims, ShellPass::whole}) {
    for (int side = 0; side < 2; ++side) {
      for (int level = 0; level < shellDetailLevels; ++level) {
        SCOPED_TRACE(testing::Message() << "side " << side << " level " << level);
        EXPECT_EQ(partTriangles(detail, {side, level}, pass), snappedTriangles(side, level));
      }
    }
  }
  // 14 × 28, 7 × 14 and 4 × 7 cells of two triangles, for two sides and three passes.
  EXPECT_EQ(detail.indices.size(), 3u * 2 * 6 * (14 * 28 + 7 * 14 + 4 * 7));
}

// A picture 280 × 140 (ten texels a cell) that is empty but for an opaque block over the cells
// of rows 4–9 and columns 8–15, with a faint fringe over column 16. A cell is judged with the cells
// around it.
TEST(FishDetail, EmptyCellsAreLeftOutAndOnlyTheRimsOfThePictureDrawnTwice) {
  std::vector<std::uint8_t> rgba(280 * 140 * 4, 0);
  for (int y = 40; y < 100; ++y) {
    for (int x = 80; x < 170; ++x) rgba[(y * 280 + x) * 4 + 3] = x < 160 ? 255 : 60;
  }
  const SheetCoverage coverage = sheetCoverage(280, 140, rgba);
  const auto cell = [&](int row, int column) { return coverage.cells[28 * row + column]; };
  EXPECT_EQ(cell(0, 0), 0);                    // far from the block: never drawn
  EXPECT_EQ(cell(6, 11), solidCell);           // opaque all round: the solid pass only
  EXPECT_EQ(cell(6, 8), solidCell | rimCell);  // at the block's edge: both
  EXPECT_EQ(cell(6, 17), rimCell);             // by the fringe, away from the solid block
  EXPECT_EQ(cell(12, 11), 0);                  // three rows below
  const ShellDetail detail = shellDetail(coverage);
  const std::size_t full = shellDetail(fullCoverage()).indices.size();
  EXPECT_LT(detail.indices.size(), full / 2) << full;
  // The coarsest level's cells join where any of their full grid's cells does.
  EXPECT_GT(detail.parts.range({0, 2}, ShellPass::solid).count, 0);
  EXPECT_EQ(detail.parts.range({1, 2}, ShellPass::rims).count,
            detail.parts.range({0, 2}, ShellPass::rims).count);
  // The whole picture's cells are those of either pass.
  EXPECT_GE(detail.parts.range({0, 0}, ShellPass::whole).count,
            detail.parts.range({0, 0}, ShellPass::solid).count);
  EXPECT_FALSE(shellDetail(SheetCoverage{}).parts.any(ShellPass::whole));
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
      {0.0f, 0.3f, {0, 2}},        // side on, 420 px long: every 4th line
      {3.14159f, 0.3f, {1, 2}},    // heading left shows the second side
      {0.5f, 0.1f, {0, 0}},        // turned by 0.5 radians, 140 px long: the full grid
      {0.5f, 0.005f, {0, 2}},      // the same turn, 7 px long: every 4th line
      {2.0f, 0.1f, {1, 0, true}},  // turned towards the viewer, heading left: both sides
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
