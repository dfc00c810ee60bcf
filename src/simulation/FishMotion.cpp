// The motion of one fish in one frame: its track point and bob, flight from splashes, the choice
// of food, eating or chasing, and the eased heading, forage offset and tilt.
#include <algorithm>
#include <cmath>

#include "simulation/AquariumSimulation.h"
#include "simulation/FishTrack.h"

namespace ximo {

namespace {

// Constants that differ between bottom dwellers and the others.
struct Habit {
  float bob;    // vertical bob amplitude
  float lift;   // how far the track's z shifts the fish on screen
  float reach;  // food search radius, tank widths
};

Habit habit(Species kind) {
  return bottomDweller(kind) ? Habit{0.011f, 0.32f, 0.22f} : Habit{0.039f, 0.67f, 0.39f};
}

constexpr float startleRadius = 0.37f;
constexpr float startleStrength = 0.46f;
constexpr float escapeSpring = 11.0f;  // per second²
constexpr float headDistance = 0.41f;  // body lengths ahead of the centre
constexpr float eatRadius = 0.15f;     // body lengths
constexpr float eatFloor = 0.009f;
constexpr float chaseSpeed = 0.16f;
constexpr float returnSpeed = 0.11f;
constexpr float forageGain = 2.8f;  // per second
constexpr float maximumSlope = 0.85f;
constexpr float slopeRunFloor = 0.03f;

// A separation in tank coordinates measured in tank widths.
float separation(Float2 delta, float aspect) {
  const float dy = delta.y / aspect;
  return std::sqrt(delta.x * delta.x + dy * dy);
}

}  // namespace

std::optional<std::size_t> AquariumSimulation::chooseFood(const HabitatFish& fish, Float2 head,
                                                          float reach, float aspect) const {
  if (fish.foodID) {
    for (std::size_t i = 0; i < pellets_.size(); ++i) {
      if (pellets_[i].id == *fish.foodID) return i;
    }
  }
  // Nearest pellet in the water within reach; the earlier one wins a tie.
  std::optional<std::size_t> nearest;
  float best = reach;
  for (std::size_t i = 0; i < pellets_.size(); ++i) {
    if (!pellets_[i].underwater) continue;
    const float distance = separation(pellets_[i].point - head, aspect);
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

FishInstance AquariumSimulation::moveFish(HabitatFish& fish, Species kind, std::size_t index,
                                          const FishFrame& frame) {
  const float aspect = frame.aspect;
  const FishTrack track = fishTrack(kind, fish, index);
  const TrackPoint at = trackPoint(track, frame.elapsed);
  const Habit traitsOfHabit = habit(kind);

  // Two bob cycles per lap; the idle tilt follows the bob's slope.
  const float w = 0.4f * fish.seed + 4.0f * pi * at.distance / at.perimeter;
  const Float2 onTrack{
      at.x, track.laneHeight + traitsOfHabit.bob * std::sin(w) + traitsOfHabit.lift * at.z};
  const float idleTilt = traitsOfHabit.bob * 0.95f * std::cos(w);

  // Splashes push the fish straight away, harder the nearer they land.
  for (const Float2 point : startled_) {
    const Float2 delta = onTrack - point;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (distance > 0.001f && distance < startleRadius) {
      const float push = startleRadius - distance;
      fish.escapeVelocity.x += delta.x / distance * push * startleStrength;
      fish.escapeVelocity.y += delta.y / distance * push * startleStrength;
    }
  }
  // Damped spring back to the track.
  fish.escapeVelocity =
      (fish.escapeVelocity - fish.escape * escapeSpring * frame.dt) * frame.escapeDecay;
  fish.escape += fish.escapeVelocity * frame.dt;

  const float size = traits(kind).width * (0.78f + 0.37f * fish.depth) *
                     (0.9f + 0.2f * fish.variation) * (1.0f + 0.9f * at.z);

  const float heading = fish.heading.value_or(at.angle);
  const Float2 base = onTrack + fish.escape;
  const float headReach = headDistance * size;
  const Float2 headOffset{headReach * std::cos(heading), headReach * (fish.tilt * aspect)};
  const Float2 head = base + fish.forageOffset + headOffset;

  Float2 forageTarget{};
  float targetHeading = at.angle;
  float targetTilt = idleTilt;
  bool feeding = false;  // chasing or eating this frame: the faster rates apply
  if (const auto target = chooseFood(fish, head, traitsOfHabit.reach, aspect)) {
    feeding = true;
    const Pellet& pellet = pellets_[*target];
    const Float2 delta = pellet.point - head;
    if (separation(delta, aspect) < std::max(eatRadius * size, eatFloor)) {
      pellets_.erase(pellets_.begin() + static_cast<std::ptrdiff_t>(*target));
      fish.foodID.reset();
      ++eaten;
    } else {
      fish.foodID = pellet.id;
      forageTarget = pellet.point - base - headOffset;
      targetHeading = delta.x >= 0.0f ? 0.0f : pi;
      targetTilt = std::clamp(delta.y / aspect / std::max(std::fabs(delta.x), slopeRunFloor),
                              -maximumSlope, maximumSlope);
    }
  } else {
    fish.foodID.reset();
  }

  // Shortest signed turn; the heading accumulates without being reduced to a range.
  const float turn = targetHeading - heading;
  const float newHeading = heading + std::atan2(std::sin(turn), std::cos(turn)) *
                                         (feeding ? frame.chaseTurn : frame.idleTurn);
  fish.heading = newHeading;

  // Approach the forage target at up to vmax, slowing linearly within vmax / gain of it.
  const Float2 error = forageTarget - fish.forageOffset;
  const float remaining = std::max(separation(error, aspect), 0.0001f);
  const float vmax = feeding ? chaseSpeed : returnSpeed;
  const Float2 desired = error * std::min(vmax / remaining, forageGain);
  fish.forageVelocity += (desired - fish.forageVelocity) * frame.forageEase;
  fish.forageOffset += fish.forageVelocity * frame.dt;
  fish.tilt += (targetTilt - fish.tilt) * frame.forageEase;

  const Float2 drawn = base + fish.forageOffset;
  const float t = frame.time;
  const float tail = fish.seed + traits(kind).tailSpeed * t + 0.7f * std::sin(1.7f * t + fish.seed);
  return {{drawn.x, drawn.y, size, size * aspect / frame.imageRatio},
          {std::cos(newHeading), tail, std::sin(newHeading), 0.0f},
          {fish.depth, fish.tilt, 0.0f, 0.0f}};
}

}  // namespace ximo
