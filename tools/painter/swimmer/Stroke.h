// The front-crawl stroke cycle as animation channels: body roll, the breathing turn of the head,
// each hand's path with its elbow direction, and the flutter kick, as functions of the cycle phase.
#pragma once

#include "swimmer/Anatomy.h"
#include "swimmer/Vector.h"

namespace ximo::painter::swimmer {

struct ArmChannels {
  Vec3 hand;        // where the hand centre is aimed, body frame
  Vec3 elbowPole;   // a point the elbow bends towards, body frame
  float wristFlex;  // radians, fingers towards the palm when positive
};

struct LegChannels {
  float hip;    // flexion in radians, positive moves the foot down
  float knee;   // flexion in radians, positive lifts the foot towards the back
  float ankle;  // radians bent down from the pointed line, positive lowers the toes
};

// Rolls are world angles about the body's x axis; positive lowers the right side.
struct StrokeChannels {
  float pelvisRoll, waistRoll, chestRoll, neckRoll, headRoll;
  ArmChannels rightArm, leftArm;
  LegChannels rightLeg, leftLeg;
};

// The channels at `phase` in [0, 1); the cycle is periodic, so phase 1 equals phase 0. At phase 0
// the right hand enters the water; the left arm runs half a cycle behind; the head turns to the
// right to breathe once per cycle; the legs beat three times each per cycle.
StrokeChannels strokeAt(float phase);

}  // namespace ximo::painter::swimmer
