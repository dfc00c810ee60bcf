// Closed surfaces for the swimmer's body parts, appended to one skinned mesh in the rest pose:
// tubes with rounded ends (capsules, ellipsoids, the torso) and closed bands (the goggle strap).
// Every surface is watertight with faces wound counter-clockwise seen from outside.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "swimmer/Anatomy.h"
#include "swimmer/Vector.h"

namespace ximo::painter::swimmer {

// Shading classes the swimmer shader knows by number.
enum class Material : int { skin = 0, fabric = 1, cap = 2, lens = 3 };

// A linear RGB colour with its material.
struct Finish {
  Vec3 colour;
  Material material;
};

// Bone `first` with weight 1 − `blend`, bone `second` with weight `blend`.
struct Influence {
  Bone first, second;
  float blend;
};

struct SkinnedMesh {
  std::vector<Vec3> rest;  // body frame, rest pose
  std::vector<Influence> influences;
  std::vector<Finish> finishes;
  std::vector<uint32_t> triangles;  // triangle list
};

// A cross-section of a tube at axial position `at`: semi-axes towards +y (`up`), −y (`down`) and
// ±z (`side`), centred `lift` along y; `square` is the super-ellipse exponent (2 = ellipse).
struct Section {
  float at, up, down, side, lift = 0, square = 2;
};

// A tube along +x from pole `start` to pole `end`; the last `startCap` and `endCap` units at
// either end round off like an ellipsoid. Sections are interpolated smoothly in between.
struct TubeShape {
  float start, end, startCap, endCap;
  std::vector<Section> sections;
  int segments;   // vertices around each ring
  float spacing;  // ring spacing between the rounded ends
  int capRings;   // rings on each rounded end
};

// Where a surface sits and how it is painted and skinned: `place` takes the surface's own frame
// to the body frame at rest; axial positions below `seam` take `near`, the rest `far`; the bones
// are keyed by axial position and blended linearly between neighbouring keys.
struct Placement {
  Transform place;
  std::vector<std::pair<float, Bone>> bones;
  Finish near;
  Finish far;
  float seam = std::numeric_limits<float>::infinity();
};

void addTube(SkinnedMesh& mesh, const TubeShape& shape, const Placement& placement);

// A closed band following a loop of points (in the placement's frame, in order around the loop)
// with an elliptic cross-section: `thickness` along each point's outward direction and `width`
// square to it and the loop.
struct BandShape {
  std::vector<Vec3> loop;
  std::vector<Vec3> outward;
  float thickness, width;
  int segments;  // vertices around the cross-section
};

void addBand(SkinnedMesh& mesh, const BandShape& shape, const Placement& placement);

}  // namespace ximo::painter::swimmer
