// Checks of the swimmer's stroke on its posed skeleton, frame by frame: a recovering arm leads
// with a high elbow and the hand hangs below it, and the hand enters ahead of the head.
#include <gtest/gtest.h>

#include <algorithm>

#include "swimmer/Anatomy.h"
#include "swimmer/Rig.h"
#include "swimmer/Stroke.h"

namespace ximo::painter::swimmer {
namespace {

// The body frame's waterline: above it a point is out of the water.
constexpr float waterline = 0.72f;
constexpr int frames = 48;

Pose poseOfFrame(int f) {
  return poseFor(strokeAt(static_cast<float>(f) / frames));
}

struct ArmCase {
  const char* name;
  Side side;
  size_t limb;  // index of the hand among the limb points
};
constexpr ArmCase arms[] = {{"right arm", Side::right, 0}, {"left arm", Side::left, 1}};

TEST(SwimmerStroke, RecoveringArmCarriesItsElbowHighAndTheHandBelowIt) {
  for (const ArmCase& arm : arms) {
    SCOPED_TRACE(arm.name);
    int recovering = 0;
    for (int f = 0; f < frames; ++f) {
      const Pose pose = poseOfFrame(f);
      const Vec3 hand = limbPoints(pose)[arm.limb];
      const Vec3 elbow = pose.bones[swimmer::arm(arm.side).middle].origin;
      if (hand.y <= waterline) continue;
      ++recovering;
      EXPECT_GT(elbow.y, waterline + 0.1f) << "frame " << f;
      EXPECT_GT(elbow.y, hand.y - 0.05f) << "frame " << f << ": the hand above the elbow";
      // The elbow stays out at the side of its own shoulder, never swung across the back.
      EXPECT_GT(elbow.z * sign(arm.side), 0.3f) << "frame " << f;
    }
    EXPECT_GE(recovering, frames / 4) << "the arm spends a good part of the cycle in the air";
  }
}

TEST(SwimmerStroke, HandEntersAheadOfTheHeadInFrontOfItsShoulder) {
  const float crown = restSkeleton[head].joint.x + headCentre.x + 0.58f;
  for (const ArmCase& arm : arms) {
    SCOPED_TRACE(arm.name);
    int entries = 0;
    for (int f = 0; f < frames; ++f) {
      const Vec3 before = limbPoints(poseOfFrame(f))[arm.limb];
      const Vec3 after = limbPoints(poseOfFrame((f + 1) % frames))[arm.limb];
      if (!(before.y > waterline && after.y <= waterline)) continue;
      ++entries;
      EXPECT_GT(after.x, crown + 0.4f) << "frame " << f;
      EXPECT_GT(after.z * sign(arm.side), 0.2f) << "frame " << f << ": entry across the midline";
      EXPECT_LT(after.z * sign(arm.side), 1.2f) << "frame " << f << ": entry wide of the shoulder";
    }
    EXPECT_EQ(entries, 1);
  }
}

}  // namespace
}  // namespace ximo::painter::swimmer
