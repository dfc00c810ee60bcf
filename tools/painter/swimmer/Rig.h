// Poses the skeleton from the stroke channels: forward kinematics down the spine and legs, a
// two-bone solve for each arm, and the four limb points that the splashes follow.
#pragma once

#include <array>

#include "swimmer/Anatomy.h"
#include "swimmer/Stroke.h"
#include "swimmer/Vector.h"

namespace ximo::painter::swimmer {

// Each bone's transform from its own frame (rest axes, joint at the origin) to the body frame.
struct Pose {
  std::array<Transform, boneCount> bones;
};

Pose poseFor(const StrokeChannels& channels);

// Right hand, left hand, right foot, left foot: the centres of hands and feet in the body frame.
std::array<Vec3, 4> limbPoints(const Pose& pose);

}  // namespace ximo::painter::swimmer
