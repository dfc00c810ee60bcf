// Front end (plain records, no GPU calls).
// Fish shell parts: kept grid lines per detail level, the triangles of each part, how far each
// level strays from the full grid, the part one fish needs, and the runs of fish that share one.
#include "render/FishDetail.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

// The cells of a part that a pass needs: a kept cell joins when any full-grid cell inside it does.
void appendPart(std::vector<std::uint16_t>& indices, ShellPart part, std::uint8_t need,
                const SheetCoverage& coverage) {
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
      bool needed = false;
      for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
          needed = needed ||
                   (coverage.cells[static_cast<std::size_t>((columns - 1) * row + column)] & need);
        }
      }
      if (!needed) continue;
      const std::array<std::uint16_t, 6> triangles = {number(top, left),    number(top, right),
                                                      number(bottom, left), number(bottom, left),
                                                      number(top, right),   number(bottom, right)};
      indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
  }
}

using GridFunction = std::function<float(int row, int column)>;

// The largest difference, over the full grid's vertices, between f and its interpolation on the
// triangles of a level's cells (each cell split from its top right to its bottom left corner,
// as appendPart lays them).
float interpolationError(int level, const GridFunction& f) {
  const int step = 1 << level;
  const std::vector<int> keptRows = keptLines(rows, step), keptColumns = keptLines(columns, step);
  float worst = 0;
  for (std::size_t r = 0; r + 1 < keptRows.size(); ++r) {
    for (std::size_t c = 0; c + 1 < keptColumns.size(); ++c) {
      const int top = keptRows[r], bottom = keptRows[r + 1];
      const int left = keptColumns[c], right = keptColumns[c + 1];
      const float topLeft = f(top, left), topRight = f(top, right);
      const float bottomLeft = f(bottom, left), bottomRight = f(bottom, right);
      for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
          const float s = static_cast<float>(column - left) / static_cast<float>(right - left);
          const float t = static_cast<float>(row - top) / static_cast<float>(bottom - top);
          const float flat = s + t <= 1.0f
                                 ? topLeft + s * (topRight - topLeft) + t * (bottomLeft - topLeft)
                                 : bottomRight + (1 - s) * (bottomLeft - bottomRight) +
                                       (1 - t) * (topRight - bottomRight);
          worst = std::max(worst, std::fabs(f(row, column) - flat));
        }
      }
    }
  }
  return worst;
}

// The tail wave's terms of the fish vertex function, by column: the lateral bend, the shortening
// it brings along the body and the sway up and down, over a cycle of tail phases.
struct WaveErrors {
  std::array<float, shellDetailLevels> lateral{}, forward{}, up{};
};

const WaveErrors& waveErrors() {
  static const WaveErrors errors = [] {
    WaveErrors table;
    constexpr int phases = 64;
    for (int i = 0; i < phases; ++i) {
      const float phase = 2.0f * 3.14159265f * static_cast<float>(i) / phases;
      const auto beat = [phase](int column, float scale) {
        const float x = static_cast<float>(column) / static_cast<float>(columns - 1);
        return scale * std::pow(1.0f - x, 1.85f) * std::sin(phase - 2.6f * (1.0f - x));
      };
      const GridFunction lateral = [&](int, int column) { return beat(column, 0.13f); };
      const GridFunction forward = [&](int, int column) {
        const float x = static_cast<float>(column) / static_cast<float>(columns - 1);
        const float bend = beat(column, 0.13f);
        return -0.35f * bend * bend / std::max(1.0f - x, 0.08f);
      };
      const GridFunction up = [&](int, int column) { return beat(column, 0.04f); };
      for (int level = 1; level < shellDetailLevels; ++level) {
        const auto at = static_cast<std::size_t>(level);
        table.lateral[at] = std::max(table.lateral[at], interpolationError(level, lateral));
        table.forward[at] = std::max(table.forward[at], interpolationError(level, forward));
        table.up[at] = std::max(table.up[at], interpolationError(level, up));
      }
    }
    return table;
  }();
  return errors;
}

}  // namespace

SheetCoverage fullCoverage() {
  SheetCoverage coverage;
  coverage.cells.fill(solidCell | rimCell);
  return coverage;
}

SheetCoverage sheetCoverage(int width, int height, std::span<const std::uint8_t> rgba) {
  SheetCoverage coverage;
  // The shader's thresholds on the filtered alpha: below 0.06 nothing, from 0.5 solid.
  constexpr int faint = 16, solid = 128;
  // How far past a cell's edge a filtered texel reaches: 8 texels, a minification of 8 (a fish
  // drawn an eighth of its picture's width, about 64 pixels long) or less.
  constexpr int reach = 8;
  for (int row = 0; row < rows - 1; ++row) {
    for (int column = 0; column < columns - 1; ++column) {
      const int x0 = std::max(column * width / (columns - 1) - reach, 0);
      const int x1 = std::min((column + 1) * width / (columns - 1) + reach + 1, width);
      const int y0 = std::max(row * height / (rows - 1) - reach, 0);
      const int y1 = std::min((row + 1) * height / (rows - 1) + reach + 1, height);
      int least = 255, most = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const int alpha = rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
          least = std::min(least, alpha);
          most = std::max(most, alpha);
        }
      }
      std::uint8_t& cell = coverage.cells[static_cast<std::size_t>((columns - 1) * row + column)];
      if (most >= solid) cell |= solidCell;
      if (most >= faint && least < solid) cell |= rimCell;
    }
  }
  return coverage;
}

ShellRange ShellParts::range(ShellPart part, ShellPass pass) const {
  return ranges[static_cast<std::size_t>(
      (static_cast<int>(pass) * 2 + part.side) * shellDetailLevels + part.level)];
}

bool ShellParts::any(ShellPass pass) const {
  for (int side = 0; side < 2; ++side) {
    for (int level = 0; level < shellDetailLevels; ++level) {
      if (range({side, level}, pass).count > 0) return true;
    }
  }
  return false;
}

ShellDetail shellDetail(const SheetCoverage& coverage) {
  ShellDetail detail;
  std::size_t at = 0;
  for (const std::uint8_t need : {solidCell, rimCell, std::uint8_t(solidCell | rimCell)}) {
    for (int side = 0; side < 2; ++side) {
      for (int level = 0; level < shellDetailLevels; ++level) {
        const std::size_t before = detail.indices.size();
        appendPart(detail.indices, {side, level}, need, coverage);
        detail.parts.ranges[at++] = {before * sizeof(std::uint16_t),
                                     static_cast<int>(detail.indices.size() - before)};
      }
    }
  }
  return detail;
}

ShellErrors shellErrors(std::span<const Float4> vertices) {
  const GridFunction z = [&](int row, int column) {
    return std::fabs(vertices[static_cast<std::size_t>(columns * row + column)].z);
  };
  ShellErrors errors;
  for (int level = 1; level < shellDetailLevels; ++level) {
    errors.bulge[static_cast<std::size_t>(level)] = interpolationError(level, z);
  }
  return errors;
}

ShellPart shellPart(const FishInstance& fish, float aspect, float widthPixels,
                    const ShellErrors& errors) {
  const float cosine = std::fabs(fish.motion.x), sine = std::fabs(fish.motion.z);
  const float viewHeight = std::max(widthPixels, 1.0f) / aspect;  // pixels
  const float length = fish.body.z * aspect;                      // view heights
  const WaveErrors& wave = waveErrors();
  int level = errors.coarsest;
  for (; level > 0; --level) {
    const auto at = static_cast<std::size_t>(level);
    // The outline: the vertex function's terms that are not linear on the grid, each weighed
    // as it reaches the screen (its rotation by the tilt keeps lengths).
    const float outline =
        viewHeight *
        (length * (cosine * wave.forward[at] + sine * (errors.bulge[at] + wave.lateral[at])) +
         fish.body.w * wave.up[at]);
    const float shade = 0.9f * wave.lateral[at];
    if (outline < 0.5f && shade < 1.0f / 255.0f) break;
  }
  return {fish.motion.x < 0.0f ? 1 : 0, level, cosine < bothSidesBelow};
}

std::vector<ShellRun> shellRuns(std::span<const FishInstance> fish, float aspect, float widthPixels,
                                const ShellErrors& errors) {
  // Each fish's part is worked out once: a fish joins the run before it when they share one.
  std::vector<ShellRun> runs;
  for (std::size_t i = 0; i < fish.size(); ++i) {
    const ShellPart part = shellPart(fish[i], aspect, widthPixels, errors);
    if (!runs.empty() && runs.back().part == part) {
      runs.back().fish = fish.subspan(i - runs.back().fish.size(), runs.back().fish.size() + 1);
    } else {
      runs.push_back({part, fish.subspan(i, 1)});
    }
  }
  return runs;
}

}  // namespace ximo
