// Back end (GPU objects and encoding).
// The fish shell grid: 15 rows × 29 columns per side, pushed out inside the species' body ellipse,
// in 32-bit float arithmetic.
#include "render/FishShell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "contracts/BodyEllipse.h"
#include "render/TankError.h"

namespace ximo {

namespace {

// Computes one species' two-sided sheet on the host, then uploads it for drawing. fishShellMesh
// lays the vertices out side by side and row by row, and the constructor relies on that order when
// it measures shellErrors on the first side alone. The indices that reach the GPU come from
// shellDetail, not from the mesh's own full-grid list, so both must number the vertices alike.
constexpr int rows = 15, columns = 29;
constexpr int sideVertices = rows * columns;

float thickness(Species species) {
  return species == Species::angel ? 0.076f : 0.097f;
}

}  // namespace

FishShellMesh fishShellMesh(Species species) {
  const BodyEllipse body = bodyEllipse(species);
  const float k = thickness(species);
  FishShellMesh mesh;
  mesh.vertices.reserve(2 * sideVertices);
  mesh.indices.reserve(2 * (rows - 1) * (columns - 1) * 6);

  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    for (int i = 0; i < rows; ++i) {
      const float y = static_cast<float>(i) / 14.0f;
      const float dy = (y - body.cy) / body.ry;
      const float a = dy * dy;
      for (int j = 0; j < columns; ++j) {
        const float x = static_cast<float>(j) / 28.0f;
        const float dx = (x - body.cx) / body.rx;
        // Outside the body ellipse the difference is negative, and the clamp to 0 keeps the square
        // root below from giving NaN; there the sheet is flat.
        const float e = std::max(1.0f - dx * dx - a, 0.0f);
        // The extra 0.00035 keeps the two sides 0.0007 apart where e is 0, so they never coincide.
        // At the centre of an angel's body z reaches 0.076 + 0.00035.
        mesh.vertices.push_back(
            {x, y, sign * (k * std::sqrt(e) + 0.00035f), std::pow(1.0f - x, 1.85f)});
      }
    }
    const int base = side * sideVertices;
    for (int r = 0; r < rows - 1; ++r) {
      for (int c = 0; c < columns - 1; ++c) {
        // The highest index used is 435 + 29 × 13 + 27 + 30 = 869, well within 16 bits.
        const auto g = static_cast<std::uint16_t>(base + columns * r + c);
        // Two triangles share the cell's diagonal: for g = 0 they are 0, 1, 29 and 29, 1, 30. Both
        // sides use this order, so seen from outside they wind in opposite directions.
        const std::uint16_t triangles[6] = {
            g,
            static_cast<std::uint16_t>(g + 1),
            static_cast<std::uint16_t>(g + columns),
            static_cast<std::uint16_t>(g + columns),
            static_cast<std::uint16_t>(g + 1),
            static_cast<std::uint16_t>(g + columns + 1),
        };
        mesh.indices.insert(mesh.indices.end(), std::begin(triangles), std::end(triangles));
      }
    }
  }
  return mesh;
}

FishShell::FishShell(gpu::Device& device, Species species, const SheetCoverage& coverage) {
  const FishShellMesh mesh = fishShellMesh(species);
  errors = shellErrors(std::span(mesh.vertices).first(sideVertices));
  const BodyEllipse body = bodyEllipse(species);
  for (int pass = 0; pass < 3; ++pass) {
    reliefs[static_cast<std::size_t>(pass)] = {
        Float4{body.cx, body.cy, body.rx, body.ry},
        Float4{thickness(species), static_cast<float>(pass), 0, 0}};
  }
  const std::string name(rawValue(species));
  vertices = device.makeBuffer(mesh.vertices.data(), mesh.vertices.size() * sizeof(Float4),
                               name + " shell vertices");
  if (!vertices) throw TankError(tankMessage::fishMeshFailed);
  const ShellDetail detail = shellDetail(coverage);
  indices = device.makeBuffer(detail.indices.data(), detail.indices.size() * sizeof(std::uint16_t),
                              name + " shell indices");
  if (!indices) throw TankError(tankMessage::fishMeshFailed);
  parts = detail.parts;
}

}  // namespace ximo
