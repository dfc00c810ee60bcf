// Linear-blend skinning with at most two bones per vertex, then area-weighted face normals
// averaged at each vertex.
#include "swimmer/Skinning.h"

#include <array>

namespace ximo::painter::swimmer {

PosedMesh skin(const SkinnedMesh& mesh, const Pose& pose) {
  // Each bone's transform from the rest pose to this pose: bone frames sit at their rest joints.
  std::array<Transform, boneCount> moves;
  for (int b = 0; b < boneCount; ++b) {
    const Transform& bone = pose.bones[static_cast<size_t>(b)];
    moves[static_cast<size_t>(b)] = {bone.rotation,
                                     apply(bone, -restSkeleton[static_cast<size_t>(b)].joint)};
  }
  PosedMesh posed;
  posed.positions.reserve(mesh.rest.size());
  for (size_t v = 0; v < mesh.rest.size(); ++v) {
    const Influence& in = mesh.influences[v];
    const Vec3 a = apply(moves[in.first], mesh.rest[v]);
    posed.positions.push_back(
        in.blend == 0 ? a : mix(a, apply(moves[in.second], mesh.rest[v]), in.blend));
  }
  posed.normals.assign(mesh.rest.size(), Vec3{});
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
    // The cross product's length is twice the area, so larger faces count for more.
    const Vec3 face =
        cross(posed.positions[b] - posed.positions[a], posed.positions[c] - posed.positions[a]);
    for (uint32_t v : {a, b, c}) posed.normals[v] += face;
  }
  for (Vec3& n : posed.normals) n = normalize(n);
  return posed;
}

}  // namespace ximo::painter::swimmer
