// Front end (plain records, no GPU calls).
// Fish shell parts: kept grid lines per detail level, the triangles of each part, the part one
// fish needs, and the runs of fish that share one.
#include "render/FishDetail.h"

#include <algorithm>
#include <array>

namespace ximo {

namespace {

constexpr int rows = 15, columns = 29;
constexpr int sideVertices = rows * columns;
constexpr int shellVertices = 2 * sideVertices;

// Every step-th line from 0, and the last one.
std::vector<int> keptLines(int count, int step) {
  std::vector<int> lines;
  for (int line = 0; line < count - 1; line += step) lines.push_back(line);
  lines.push_back(count - 1);
  return lines;
}

void appendPart(std::vector<std::uint16_t>& indices, ShellPart part) {
  const int step = 1 << part.level;
  const std::vector<int> keptRows = keptLines(rows, step), keptColumns = keptLines(columns, step);
  const auto number = [&](int row, int column) {
    return static_cast<std::uint16_t>(shellVertices * part.level + sideVertices * part.side +
                                      columns * row + column);
  };
  for (std::size_t r = 0; r + 1 < keptRows.size(); ++r) {
    for (std::size_t c = 0; c + 1 < keptColumns.size(); ++c) {
      const int top = keptRows[r], bottom = keptRows[r + 1];
      const int left = keptColumns[c], right = keptColumns[c + 1];
      const std::array<std::uint16_t, 6> triangles = {number(top, left),    number(top, right),
                                                      number(bottom, left), number(bottom, left),
                                                      number(top, right),   number(bottom, right)};
      indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
  }
}

int cells(int count, int step) {
  return static_cast<int>(keptLines(count, step).size()) - 1;
}

}  // namespace

std::vector<std::uint16_t> shellDetailIndices() {
  std::vector<std::uint16_t> indices;
  for (int side = 0; side < 2; ++side) {
    for (int level = 0; level < shellDetailLevels; ++level) appendPart(indices, {side, level});
  }
  return indices;
}

ShellRange shellDetailRange(ShellPart part) {
  // The parts lie side-major in the detail indices; their ranges are worked out once, not at
  // every draw.
  static const std::array<ShellRange, 2 * shellDetailLevels> ranges = [] {
    std::array<ShellRange, 2 * shellDetailLevels> table{};
    std::size_t before = 0;
    for (int side = 0; side < 2; ++side) {
      for (int level = 0; level < shellDetailLevels; ++level) {
        const int step = 1 << level;
        const int count = cells(rows, step) * cells(columns, step) * 6;
        table[static_cast<std::size_t>(side * shellDetailLevels + level)] = {
            before * sizeof(std::uint16_t), count};
        before += static_cast<std::size_t>(count);
      }
    }
    return table;
  }();
  return ranges[static_cast<std::size_t>(part.side * shellDetailLevels + part.level)];
}

ShellPart shellPart(const FishInstance& fish, float aspect, float widthPixels) {
  const float width = std::max(widthPixels, 1.0f);
  const float cellPixels = std::max(fish.body.z * width / static_cast<float>(columns - 1),
                                    fish.body.w * width / aspect / static_cast<float>(rows - 1));
  const int level = 4.0f * cellPixels <= 11.0f ? 2 : (2.0f * cellPixels <= 11.0f ? 1 : 0);
  return {fish.motion.x < 0.0f ? 1 : 0, level};
}

std::vector<ShellRun> shellRuns(std::span<const FishInstance> fish, float aspect,
                                float widthPixels) {
  std::vector<ShellRun> runs;
  std::size_t start = 0;
  while (start < fish.size()) {
    const ShellPart part = shellPart(fish[start], aspect, widthPixels);
    std::size_t end = start + 1;
    while (end < fish.size() && shellPart(fish[end], aspect, widthPixels) == part) ++end;
    runs.push_back({part, fish.subspan(start, end - start)});
    start = end;
  }
  return runs;
}

}  // namespace ximo
