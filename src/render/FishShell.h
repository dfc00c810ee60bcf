// Back end (GPU objects and encoding).
// FishShell: one species' mesh, a textured two-sided sheet over the unit square of the species
// texture, bulging along z inside the ellipse of the fish body. Built once per species; every fish
// of the species is an instance of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "contracts/Vectors.h"
#include "gpu/Gpu.h"
#include "model/Species.h"
#include "render/FishDetail.h"

namespace ximo {

// The host arrays of a shell: 870 vertices (x = column / 28, y = row / 14, z the signed
// half-thickness, w = (1 − x)^1.85), first side then second, and 4,704 16-bit indices.
struct FishShellMesh {
  std::vector<Float4> vertices;
  std::vector<std::uint16_t> indices;
};

FishShellMesh fishShellMesh(Species species);

struct FishShell {
  // Uploads the species' mesh and the triangles of its parts that `coverage` asks for; throws
  // TankError("无法创建鱼体网格。") when a buffer cannot be made.
  FishShell(gpu::Device& device, Species species, const SheetCoverage& coverage);

  std::shared_ptr<gpu::Buffer> vertices;  // 870 × 16 bytes, vertex buffer 2 at offset 0
  std::shared_ptr<gpu::Buffer> indices;   // the parts' 16-bit indices (shellDetail)
  ShellParts parts;                       // where each part lies in `indices`
  ShellErrors errors;                     // how far each detail level strays from the full grid
  // The body ellipse (centre x, y, radii x, y on the sheet) and the thickness the mesh swells
  // by, for the fragment function's light on the bulge (fragment slot 2); the second record's y
  // is the pass (0 solid, 1 rims, 2 whole). One copy per pass, by ShellPass.
  std::array<std::array<Float4, 2>, 3> reliefs{};
};

}  // namespace ximo
