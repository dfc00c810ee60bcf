// Skins the rest-pose mesh onto a posed skeleton on the CPU and gives it smooth vertex normals.
#pragma once

#include <vector>

#include "swimmer/Rig.h"
#include "swimmer/Surfaces.h"

namespace ximo::painter::swimmer {

struct PosedMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // unit length, outward
  std::vector<float> silhouette;  // per vertex, 0…1 (swimmer/Rims.h); empty until measured
};

PosedMesh skin(const SkinnedMesh& mesh, const Pose& pose);

}  // namespace ximo::painter::swimmer
