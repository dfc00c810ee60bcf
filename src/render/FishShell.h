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
  // Uploads the species' mesh; throws TankError("无法创建鱼体网格。") when a buffer cannot be made.
  FishShell(gpu::Device& device, Species species);

  std::shared_ptr<gpu::Buffer> vertices;  // 870 × 16 bytes, vertex buffer 2 at offset 0
  std::shared_ptr<gpu::Buffer> indices;   // 4,704 × 2 bytes, 16-bit index buffer at offset 0
  int count = 0;                          // indices to draw: 4,704
  ShellErrors errors;                     // how far each detail level strays from the full grid
  // The body ellipse (centre x, y, radii x, y on the sheet) and the thickness the mesh swells
  // by, for the fragment function's light on the bulge (fragment slot 2); the second record's y
  // tells the solid parts' pass (0) from the rims' (1).
  std::array<Float4, 2> solidRelief{}, rimRelief{};
};

}  // namespace ximo
