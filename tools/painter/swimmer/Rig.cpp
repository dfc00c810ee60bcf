// Skeleton posing: rolls down the spine, a flutter kick by joint angles, and arms that reach for
// their keyed hand targets with the elbow bent towards its pole.
#include "swimmer/Rig.h"

#include <algorithm>
#include <cmath>

namespace ximo::painter::swimmer {
namespace {

// The child bone hangs from its parent at its rest offset and takes the given body-frame rotation.
Transform childOf(const Transform& parent, Bone child, const Mat3& rotation) {
  const RestBone& rest = restSkeleton[child];
  const Vec3 offset = rest.joint - restSkeleton[static_cast<size_t>(rest.parent)].joint;
  return {rotation, apply(parent, offset)};
}

void solveArm(Pose& pose, Side side, const ArmChannels& channels) {
  const Limb limb = arm(side);
  const Transform& torso = pose.bones[chest];
  const Vec3 shoulder = childOf(torso, limb.root, torso.rotation).origin;
  const float upper = upperArmLength, lower = forearmLength + handCentre.x;

  // Reach for the target, as far as the arm allows.
  const Vec3 toHand = channels.hand - shoulder;
  const Vec3 along = normalize(toHand);
  const float reach = std::clamp(length(toHand), 0.6f * lower, 0.998f * (upper + lower));
  const Vec3 pole = channels.elbowPole - shoulder;
  const Vec3 bendTowards = normalize(pole - along * dot(pole, along));
  const float cosine = (upper * upper + reach * reach - lower * lower) / (2 * upper * reach);
  const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
  const Vec3 elbow = shoulder + (along * cosine + bendTowards * sine) * upper;
  const Vec3 upperDirection = normalize(elbow - shoulder);
  const Vec3 foreDirection = normalize(shoulder + along * reach - elbow);

  // The palm faces the inside of the elbow's bend; a straight arm keeps it facing the chest's down.
  const Vec3 inside = upperDirection - foreDirection * dot(upperDirection, foreDirection);
  const Vec3 down = torso.rotation * Vec3{0, -1, 0};
  const Vec3 downSquare = down - foreDirection * dot(down, foreDirection);
  Vec3 palm = normalize(downSquare * 0.25f - inside);
  if (length(palm) < 0.5f) palm = normalize(downSquare);

  const float c = std::cos(channels.wristFlex), s = std::sin(channels.wristFlex);
  const Vec3 handDirection = foreDirection * c + palm * s;
  const Vec3 handPalm = palm * c - foreDirection * s;
  // In the rest pose the palms face −y, so a bone's +y is the back of the hand.
  const Mat3 forearm = frameAlong(foreDirection, -palm);
  pose.bones[limb.root] = {rotationBetween(foreDirection, upperDirection) * forearm, shoulder};
  pose.bones[limb.middle] = {forearm, elbow};
  pose.bones[limb.end] = {frameAlong(handDirection, -handPalm),
                          elbow + foreDirection * forearmLength};
}

void kick(Pose& pose, Side side, const LegChannels& channels) {
  const Limb limb = leg(side);
  const Transform& hips = pose.bones[pelvis];
  // The thighs turn in a little so the feet pass close together.
  const Mat3 thigh = hips.rotation * rotationY(-0.03f * sign(side)) * rotationZ(channels.hip);
  const Mat3 shin = thigh * rotationZ(-channels.knee);
  const Mat3 foot = shin * rotationZ(channels.ankle);
  pose.bones[limb.root] = childOf(hips, limb.root, thigh);
  pose.bones[limb.middle] = childOf(pose.bones[limb.root], limb.middle, shin);
  pose.bones[limb.end] = childOf(pose.bones[limb.middle], limb.end, foot);
}

}  // namespace

Pose poseFor(const StrokeChannels& channels) {
  Pose pose;
  pose.bones[pelvis] = {rotationX(channels.pelvisRoll), restSkeleton[pelvis].joint};
  pose.bones[waist] = childOf(pose.bones[pelvis], waist, rotationX(channels.waistRoll));
  pose.bones[chest] = childOf(pose.bones[waist], chest, rotationX(channels.chestRoll));
  pose.bones[neck] = childOf(pose.bones[chest], neck, rotationX(channels.neckRoll));
  pose.bones[head] = childOf(pose.bones[neck], head, rotationX(channels.headRoll));
  solveArm(pose, Side::right, channels.rightArm);
  solveArm(pose, Side::left, channels.leftArm);
  kick(pose, Side::right, channels.rightLeg);
  kick(pose, Side::left, channels.leftLeg);
  return pose;
}

std::array<Vec3, 4> limbPoints(const Pose& pose) {
  return {apply(pose.bones[handRight], handCentre), apply(pose.bones[handLeft], handCentre),
          apply(pose.bones[footRight], footCentre), apply(pose.bones[footLeft], footCentre)};
}

}  // namespace ximo::painter::swimmer
