// The swimmer's skeleton at rest and the body proportions that the rig and the mesh share.
//
// Body frame: x forwards along the swimming direction, y upwards, z towards the swimmer's right
// (right-handed), in body units (about 0.2 m). The rest pose lies prone along x in a streamline:
// shoulders at x ≈ −0.4, crown at x ≈ +1.1, arms stretched forwards with the palms down, legs
// stretched backwards with the toes pointed and the soles up. Every bone's rest axes are the body
// axes, so a bone's rest transform is a translation to its joint.
#pragma once

#include <array>

#include "swimmer/Vector.h"

namespace ximo::painter::swimmer {

enum Bone : int {
  pelvis,
  waist,
  chest,
  neck,
  head,
  upperArmRight,
  forearmRight,
  handRight,
  upperArmLeft,
  forearmLeft,
  handLeft,
  thighRight,
  shinRight,
  footRight,
  thighLeft,
  shinLeft,
  footLeft,
  boneCount
};

// +1 for the right side (z > 0), −1 for the left.
enum class Side : int { right = 1, left = -1 };
constexpr float sign(Side side) {
  return static_cast<float>(static_cast<int>(side));
}

struct Limb {
  Bone root, middle, end;  // upper arm, forearm, hand; or thigh, shin, foot
};
constexpr Limb arm(Side side) {
  return side == Side::right ? Limb{upperArmRight, forearmRight, handRight}
                             : Limb{upperArmLeft, forearmLeft, handLeft};
}
constexpr Limb leg(Side side) {
  return side == Side::right ? Limb{thighRight, shinRight, footRight}
                             : Limb{thighLeft, shinLeft, footLeft};
}

// Segment lengths along each bone's rest axis (arms point along +x, legs along −x).
inline constexpr float upperArmLength = 1.45f;
inline constexpr float forearmLength = 1.3f;
inline constexpr float thighLength = 2.0f;
inline constexpr float shinLength = 2.0f;

// The centres of hand and foot in their bones' frames: the points the splashes follow.
inline constexpr Vec3 handCentre{0.42f, 0, 0};
inline constexpr Vec3 footCentre{-0.45f, 0, 0};

// Rest position of each bone's joint in the body frame, and its parent (−1 for the root).
struct RestBone {
  Vec3 joint;
  int parent;
};

inline constexpr float shoulderX = -0.4f, shoulderY = 0.3f, shoulderZ = 0.82f;
inline constexpr float hipX = -2.9f, hipY = 0.05f, hipZ = 0.4f;

inline constexpr std::array<RestBone, boneCount> restSkeleton{{
    {{-2.9f, 0.1f, 0}, -1},                                               // pelvis
    {{-1.9f, 0.15f, 0}, pelvis},                                          // waist
    {{-1.0f, 0.22f, 0}, waist},                                           // chest
    {{-0.3f, 0.32f, 0}, chest},                                           // neck
    {{0.25f, 0.34f, 0}, neck},                                            // head
    {{shoulderX, shoulderY, shoulderZ}, chest},                           // upper arm R
    {{shoulderX + upperArmLength, shoulderY, shoulderZ}, upperArmRight},  // forearm R
    {{shoulderX + upperArmLength + forearmLength, shoulderY, shoulderZ}, forearmRight},
    {{shoulderX, shoulderY, -shoulderZ}, chest},                          // upper arm L
    {{shoulderX + upperArmLength, shoulderY, -shoulderZ}, upperArmLeft},  // forearm L
    {{shoulderX + upperArmLength + forearmLength, shoulderY, -shoulderZ}, forearmLeft},
    {{hipX, hipY, hipZ}, pelvis},                                // thigh R
    {{hipX - thighLength, hipY, hipZ}, thighRight},              // shin R
    {{hipX - thighLength - shinLength, hipY, hipZ}, shinRight},  // foot R
    {{hipX, hipY, -hipZ}, pelvis},                               // thigh L
    {{hipX - thighLength, hipY, -hipZ}, thighLeft},              // shin L
    {{hipX - thighLength - shinLength, hipY, -hipZ}, shinLeft},  // foot L
}};

// The head's centre in the head bone's frame: the cap, goggles and face are placed around it.
inline constexpr Vec3 headCentre{0.36f, -0.03f, 0};

}  // namespace ximo::painter::swimmer
