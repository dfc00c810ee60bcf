// The swimmer: its pose on a flat ellipse along the surface, the projection of body points into
// the tank, and the tick step that advances the stroke, tracks the four limbs and splashes where
// they enter the water and behind the kicking feet.
#include <cmath>

#include "simulation/AquariumSimulation.h"

namespace ximo {

namespace {

constexpr float fullTurn = 6.2831855f;  // 2π as a 32-bit float
constexpr float kickInterval = 0.235f;  // seconds

}  // namespace

Float2 SwimmerPose::project(float px, float py, float pz, float aspect) const {
  return {x + (cosine * px - sine * pz) * scale,
          y - ((cosine * pz + sine * px) * 0.045f + py) * (aspect * scale)};
}

SwimmerPose AquariumSimulation::pose(float aspect) const {
  const float sn = std::sin(trip_);
  const float cs = std::cos(trip_);
  const float halfWidth = 0.39f - 5.75f * scale_;
  const float towards = 0.29f * sn;
  const float length = std::sqrt(cs * cs + towards * towards);
  return {.x = 0.5f + sn * halfWidth,
          .y = surface + 0.72f * aspect * scale_,
          .scale = scale_,
          .cosine = cs / length,
          .sine = towards / length,
          .phase = swam_ - std::floor(swam_)};
}

void AquariumSimulation::swim(float dt, const Configuration& config, float aspect) {
  if (!config.swimmer) {
    lastHands_.clear();
    kickElapsed_ = 0.0f;
    return;
  }
  trip_ = std::fmod(trip_ + (4.2f * scale_ + 0.16f) * dt, fullTurn);
  const float stroke = swam_ + 0.69f * dt;
  swam_ = stroke - std::floor(stroke);
  const SwimmerPose now = pose(aspect);

  // Blend the two stroke frames around the phase; the last frame blends into the first.
  const auto frames = static_cast<float>(hands_.size());
  const float position = frames * now.phase;
  if (hands_.empty() || !(position >= 0.0f && position < frames + 1.0f)) {
    lastHands_.clear();  // no limb points this tick
  } else {
    const float whole = std::floor(position);
    const std::size_t a = static_cast<std::size_t>(whole) % hands_.size();
    const std::size_t b = (a + 1) % hands_.size();
    const float f = position - whole;
    std::array<Float2, 4> limbs;
    for (std::size_t j = 0; j < limbs.size(); ++j) {
      const auto& from = hands_[a][j];
      const auto& to = hands_[b][j];
      limbs[j] = now.project((1.0f - f) * from[0] + f * to[0], (1.0f - f) * from[1] + f * to[1],
                             (1.0f - f) * from[2] + f * to[2], aspect);
    }
    // A limb splashes on the tick it crosses from the surface or above to below it.
    if (lastHands_.size() == limbs.size()) {
      for (std::size_t j = 0; j < limbs.size(); ++j) {
        if (lastHands_[j].y <= surface && limbs[j].y > surface) {
          splash(limbs[j].x, now.cosine, j < 2 ? 1.0f : 0.47f);
        }
      }
    }
    lastHands_.assign(limbs.begin(), limbs.end());
  }

  kickElapsed_ += dt;
  if (kickElapsed_ > kickInterval) {
    kickElapsed_ = std::fmod(kickElapsed_, kickInterval);
    splash(now.x - 8.5f * now.scale * now.cosine, now.cosine, 0.17f);
  }
}

}  // namespace ximo
