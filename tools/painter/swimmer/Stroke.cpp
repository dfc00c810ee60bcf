// The stroke cycle's channels: keyed hand paths on a periodic spline and closed-form roll, breath
// and kick curves, all periodic in the phase so the last frame flows into the first.
#include "swimmer/Stroke.h"

#include <array>
#include <cmath>

namespace ximo::painter::swimmer {
namespace {

constexpr float tau = 2 * pi;

// One key of the right arm's path, at arm phase `at` (0 = the hand enters the water).
struct ArmKey {
  float at;
  Vec3 hand;
  Vec3 elbowPole;
  float wristFlex;
};

// Entry in front of the head, a long reach, a high-elbow catch and pull under the chest, a push
// past the hip, exit beside the thigh with the elbow first, and a recovery with the elbow held
// high and the relaxed forearm hanging from it, the hand low over the water.
constexpr std::array<ArmKey, 12> rightArmKeys{{
    {0.00f, {2.30f, 0.72f, 0.62f}, {1.1f, 1.9f, 1.3f}, -0.1f},
    {0.08f, {2.85f, 0.20f, 0.60f}, {1.2f, 0.8f, 1.0f}, 0.0f},
    {0.18f, {2.40f, -0.35f, 0.85f}, {1.3f, 0.6f, 1.6f}, 0.3f},
    {0.28f, {1.10f, -0.85f, 0.70f}, {0.6f, 0.4f, 2.0f}, 0.4f},
    {0.38f, {-0.50f, -0.95f, 0.35f}, {-0.5f, 0.3f, 2.1f}, 0.35f},
    {0.47f, {-2.30f, -0.50f, 0.70f}, {-1.4f, 0.6f, 1.8f}, 0.1f},
    {0.54f, {-3.05f, 0.20f, 0.95f}, {-1.8f, 1.4f, 1.5f}, -0.1f},
    {0.60f, {-2.90f, 0.85f, 1.15f}, {-1.6f, 3.0f, 1.2f}, 0.25f},
    {0.68f, {-1.75f, 1.02f, 1.55f}, {-1.6f, 3.4f, 1.0f}, 0.5f},
    {0.76f, {-0.20f, 1.00f, 1.80f}, {-1.3f, 3.5f, 0.9f}, 0.6f},
    {0.84f, {0.95f, 1.00f, 1.50f}, {-0.6f, 3.4f, 1.0f}, 0.45f},
    {0.92f, {1.70f, 0.95f, 0.95f}, {0.7f, 2.6f, 1.0f}, 0.2f},
}};

ArmChannels operator*(const ArmChannels& a, float s) {
  return {a.hand * s, a.elbowPole * s, a.wristFlex * s};
}
ArmChannels operator+(const ArmChannels& a, const ArmChannels& b) {
  return {a.hand + b.hand, a.elbowPole + b.elbowPole, a.wristFlex + b.wristFlex};
}
ArmChannels operator-(const ArmChannels& a, const ArmChannels& b) {
  return a + b * -1;
}
ArmChannels channels(const ArmKey& key) {
  return {key.hand, key.elbowPole, key.wristFlex};
}

// Periodic Catmull-Rom through the keys: each key's tangent is the slope between its neighbours.
ArmChannels rightArmAt(float q) {
  constexpr int n = static_cast<int>(rightArmKeys.size());
  auto time = [&](int i) {
    const int wraps = static_cast<int>(std::floor(static_cast<float>(i) / n));
    return rightArmKeys[static_cast<size_t>(i - wraps * n)].at + static_cast<float>(wraps);
  };
  auto value = [&](int i) {
    return channels(rightArmKeys[static_cast<size_t>(((i % n) + n) % n)]);
  };
  auto tangent = [&](int i) {
    return (value(i + 1) - value(i - 1)) * (1 / (time(i + 1) - time(i - 1)));
  };
  int i = n - 1;
  while (i > 0 && rightArmKeys[static_cast<size_t>(i)].at > q) --i;
  const float h = time(i + 1) - time(i);
  const float s = (q - time(i)) / h, s2 = s * s, s3 = s2 * s;
  return value(i) * (2 * s3 - 3 * s2 + 1) + tangent(i) * (h * (s3 - 2 * s2 + s)) +
         value(i + 1) * (-2 * s3 + 3 * s2) + tangent(i + 1) * (h * (s3 - s2));
}

ArmChannels armAt(Side side, float phase) {
  if (side == Side::right) return rightArmAt(phase);
  ArmChannels mirrored = rightArmAt(std::fmod(phase + 0.5f, 1.0f));
  mirrored.hand.z = -mirrored.hand.z;
  mirrored.elbowPole.z = -mirrored.elbowPole.z;
  return mirrored;
}

// Three beats per leg per cycle, the legs in opposition. The knee bends as the foot tops out and
// snaps straight on the down-beat; water presses the foot flatter on the down-beat.
LegChannels legAt(Side side, float phase) {
  const float beat = tau * 3 * phase + 0.4f * pi + (side == Side::left ? pi : 0.0f);
  return {
      -0.07f + 0.03f * std::sin(beat),
      0.09f * (0.5f + 0.5f * std::cos(beat + 0.5f * pi - 0.5f)),
      0.25f - 0.20f * std::cos(beat),
  };
}

// A raised-cosine bump of height 1 centred on `centre`, zero beyond `halfWidth`.
float bump(float phase, float centre, float halfWidth) {
  const float u = (phase - centre) / halfWidth;
  return std::abs(u) < 1 ? 0.5f + 0.5f * std::cos(pi * u) : 0.0f;
}

}  // namespace

StrokeChannels strokeAt(float phase) {
  StrokeChannels c{};
  // The body rolls towards the arm that has just entered; the hips follow a little later and less.
  c.chestRoll = 0.66f * std::cos(tau * (phase - 0.12f));
  c.pelvisRoll = 0.50f * std::cos(tau * (phase - 0.17f));
  c.waistRoll = 0.5f * (c.chestRoll + c.pelvisRoll);
  // The head stays face-down and turns right to breathe while the right arm recovers.
  c.headRoll = mix(0.3f * c.chestRoll, -1.45f, bump(phase, 0.68f, 0.2f));
  c.neckRoll = 0.5f * (c.chestRoll + c.headRoll);
  c.rightArm = armAt(Side::right, phase);
  c.leftArm = armAt(Side::left, phase);
  c.rightLeg = legAt(Side::right, phase);
  c.leftLeg = legAt(Side::left, phase);
  return c;
}

}  // namespace ximo::painter::swimmer
