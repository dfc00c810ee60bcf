// Front end (plain records, no GPU calls).
// What of a fish shell one fish needs: only the side that faces the viewer, and only every 1st,
// 2nd or 4th grid line, chosen by the size of a grid cell on screen so that coarse cells stay
// within about 11 pixels. The renderer draws consecutive fish that need the same part with one
// draw of that part's index range, so the far side and unneeded fine cells are never submitted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "simulation/AquariumSimulation.h"

namespace ximo {

inline constexpr int shellDetailLevels = 3;  // grid steps 1, 2, 4

// A side of one detail level: the index count and the byte offset into the detail indices.
struct ShellPart {
  int side = 0;   // 0: the side with z > 0, facing the viewer when the fish heads right
  int level = 0;  // grid step 1 << level
  bool operator==(const ShellPart&) const = default;
};

struct ShellRange {
  std::size_t offset = 0;  // bytes
  int count = 0;           // indices
};

// The triangles of every part, side-major, each part in the full grid's cell order. An index is
// 870 × level + 435 × side + 29 × row + column, so the fish vertex function reads the level from
// the vertex number; the last row and column belong to every level.
std::vector<std::uint16_t> shellDetailIndices();
ShellRange shellDetailRange(ShellPart part);

// The part a fish needs at the given aspect and drawable width in pixels.
ShellPart shellPart(const FishInstance& fish, float aspect, float widthPixels);

// Consecutive fish needing the same part, in the order given (which is the drawing order).
struct ShellRun {
  ShellPart part;
  std::span<const FishInstance> fish;
};
std::vector<ShellRun> shellRuns(std::span<const FishInstance> fish, float aspect,
                                float widthPixels);

}  // namespace ximo
