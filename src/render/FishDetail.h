// Front end (plain records, no GPU calls).
// What of a fish shell one fish needs: only the side that faces the viewer (both where the fish
// turns towards or away from it), and only every 1st,
// 2nd or 4th grid line, the coarsest whose outline stays within half a pixel and whose shade
// within a colour step of the full grid's for that fish. The renderer draws consecutive fish that
// need the same part with one draw of that part's index range, so the far side and unneeded fine
// cells are never submitted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "contracts/Vectors.h"
#include "simulation/AquariumSimulation.h"

namespace ximo {

inline constexpr int shellDetailLevels = 3;  // grid steps 1, 2, 4

// A side of one detail level.
struct ShellPart {
  int side = 0;            // 0: the side with z > 0, facing the viewer when the fish heads right
  int level = 0;           // grid step 1 << level
  bool bothSides = false;  // turned towards or away from the viewer: the other side too
  bool operator==(const ShellPart&) const = default;
};

struct ShellRange {
  std::size_t offset = 0;  // bytes
  int count = 0;           // indices
};

// How much of its picture a draw of fish covers: the solid parts, which write depth; the faint
// rims, drawn after every solid part, which only test it; or the whole picture at once, for fish
// that no later fish can lie under.
enum class ShellPass { solid, rims, whole };

// Which passes each cell of the full grid (14 rows × 28 columns, row-major) needs for a species'
// picture, judged over the cell and a margin as wide as a filtered texel reaches for fish down to
// about 64 pixels long: solid where any texel is at least half opaque; rims where any
// texel is at least faintly there and not all are solid (a filter blends solid and empty into a
// rim). A cell with neither is never drawn.
inline constexpr std::uint8_t solidCell = 1, rimCell = 2;
struct SheetCoverage {
  std::array<std::uint8_t, 14 * 28> cells{};
};
SheetCoverage fullCoverage();  // every cell in both passes
// `rgba`: width × height RGBA8 pixels, rows top to bottom (the picture's sheet).
SheetCoverage sheetCoverage(int width, int height, std::span<const std::uint8_t> rgba);

// Where each part's triangles lie for each pass in a species' detail indices.
struct ShellParts {
  std::array<ShellRange, 3 * 2 * shellDetailLevels> ranges{};  // pass-major, then side, level
  ShellRange range(ShellPart part, ShellPass pass) const;
  bool any(ShellPass pass) const;  // whether any part has cells in the pass
};

// The triangles of every part for each pass (solid, rims, whole), pass-major then side-major,
// each part in the full grid's cell order, of the cells the pass needs (whole: either). An index is
// 870 × level + 435 × side + 29 × row + column, so the fish vertex function reads the level from
// the vertex number; the last row and column belong to every level. A coarse cell is drawn where
// any of its full grid's cells is.
struct ShellDetail {
  std::vector<std::uint16_t> indices;
  ShellParts parts;
};
ShellDetail shellDetail(const SheetCoverage& coverage);

// How far a coarse level's triangles stray from the full grid's, at the full grid's vertices,
// in one species' bulge (its half-thickness, in fish lengths); level 0 is exact. `coarsest` is the
// coarsest level a fish may be given.
struct ShellErrors {
  std::array<float, shellDetailLevels> bulge{};
  int coarsest = shellDetailLevels - 1;
};

// Every fish on the full grid (the picture coarse levels must match).
inline constexpr ShellErrors fullGridOnly{.bulge = {}, .coarsest = 0};

// `vertices` is a shell's first side (435 vertices, as fishShellMesh makes them).
ShellErrors shellErrors(std::span<const Float4> vertices);

// A fish whose heading's cosine is smaller than this shows both sides.
inline constexpr float bothSidesBelow = 0.5f;

// The part a fish needs at the given aspect and drawable width in pixels: the coarsest level
// that moves no outline by half a pixel or more and no shade by a colour step (1/255). (The
// texture follows the grid exactly, and the bulge's light is worked out per pixel.)
ShellPart shellPart(const FishInstance& fish, float aspect, float widthPixels,
                    const ShellErrors& errors);

// Consecutive fish needing the same part, in the order given (which is the drawing order).
struct ShellRun {
  ShellPart part;
  std::span<const FishInstance> fish;
};
std::vector<ShellRun> shellRuns(std::span<const FishInstance> fish, float aspect, float widthPixels,
                                const ShellErrors& errors);

}  // namespace ximo
