// The motion of one fish in one frame: its track point and bob, flight from splashes, the choice
// of food, eating or chasing, and the eased heading, forage offset and tilt.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "simulation/AquariumSimulation.h"
#include "simulation/FishTrack.h"

namespace ximo {

namespace {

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

// Equal as bit patterns: tells −0 from +0 and matches a NaN with itself.
bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

void AquariumSimulation::viewFood() {
  constexpr float faraway = 1e18f;
  food_.x.fill(faraway);
  food_.y.fill(faraway);
  food_.count = 0;
  for (std::size_t i = 0; i < pellets_.size() && food_.count < maximumPellets; ++i) {
    if (!pellets_[i].underwater) continue;  // fish never notice food still in the air
    food_.x[food_.count] = pellets_[i].point.x;
    food_.y[food_.count] = pellets_[i].point.y;
    food_.pellet[food_.count] = i;
    ++food_.count;
  }
}

std::optional<std::size_t> AquariumSimulation::chooseFood(const HabitatFish& fish, Float2 head,
                                                          float reach, float aspect) const {
  if (fish.foodID) {
    // Identities grow along the array, so the chased pellet is found by bisection.
    const auto found =
        std::lower_bound(pellets_.begin(), pellets_.end(), *fish.foodID,
                         [](const Pellet& pellet, std::int64_t id) { return pellet.id < id; });
    if (found != pellets_.end() && found->id == *fish.foodID) {
      return static_cast<std::size_t>(found - pellets_.begin());
    }
  }
  // Separations four slots at a time (the compiler vectorises the fixed inner loop), then the
  // nearest within reach in array order, so that the earlier pellet wins a tie.
  std::array<float, maximumPellets> distance;
  for (std::size_t base = 0; base < food_.count; base += 4) {
    for (std::size_t i = base; i < base + 4; ++i) {
      distance[i] = separation(Float2{food_.x[i], food_.y[i]} - head, aspect);
    }
  }
  std::optional<std::size_t> nearest;
  float best = reach;
  for (std::size_t i = 0; i < food_.count; ++i) {
    if (distance[i] < best) {
      best = distance[i];
      nearest = food_.pellet[i];
    }
  }
  return nearest;
}

FishInstance AquariumSimulation::moveFish(HabitatFish& fish, FishMemory& memory,
                                          const FishFrame& frame) {
  const float aspect = frame.aspect;
  const FishTrack& track = memory.track;
  const TrackPoint at = trackPoint(track, frame.elapsed);

  // Two bob cycles per lap; the idle tilt follows the bob's slope.
  const float w = 0.4f * fish.seed + 4.0f * pi * at.distance / at.perimeter;
  const Float2 onTrack{at.x, track.laneHeight + frame.bob * std::sin(w) + frame.lift * at.z};
  const float idleTilt = frame.bob * 0.95f * std::cos(w);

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

  const float size = frame.width * (0.78f + 0.37f * fish.depth) * (0.9f + 0.2f * fish.variation) *
                     (1.0f + 0.9f * at.z);

  const float heading = fish.heading.value_or(at.angle);
  const Float2 base = onTrack + fish.escape;
  const float headReach = headDistance * size;
  const float cosine = fish.heading ? memory.cosine : std::cos(heading);
  const Float2 headOffset{headReach * cosine, headReach * (fish.tilt * aspect)};
  const Float2 head = base + fish.forageOffset + headOffset;

  Float2 forageTarget{};
  float targetHeading = at.angle;
  float targetTilt = idleTilt;
  bool feeding = false;  // chasing or eating this frame: the faster rates apply
  if (const auto target = chooseFood(fish, head, frame.reach, aspect)) {
    feeding = true;
    const Pellet& pellet = pellets_[*target];
    const Float2 delta = pellet.point - head;
    if (separation(delta, aspect) < std::max(eatRadius * size, eatFloor)) {
      pellets_.erase(pellets_.begin() + static_cast<std::ptrdiff_t>(*target));
      viewFood();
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

  // Shortest signed turn; the heading accumulates without being reduced to a range. A fish
  // whose heading has settled turns by the same amount frame after frame, and a turn too small
  // to move the heading leaves its sine and cosine as they were: both are remembered.
  const float turn = targetHeading - heading;
  if (!memory.turned || !sameBits(turn, memory.turn)) {
    memory.turned = true;
    memory.turn = turn;
    memory.shortestTurn = std::atan2(std::sin(turn), std::cos(turn));
  }
  const float newHeading =
      heading + memory.shortestTurn * (feeding ? frame.chaseTurn : frame.idleTurn);
  if (!fish.heading || !sameBits(newHeading, heading)) {
    memory.cosine = std::cos(newHeading);
    memory.sine = std::sin(newHeading);
  }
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
  const float tail = fish.seed + frame.tailSpeed * t + 0.7f * std::sin(1.7f * t + fish.seed);
  return {{drawn.x, drawn.y, size, size * aspect / frame.imageRatio},
          {memory.cosine, tail, memory.sine, 0.0f},
          {fish.depth, fish.tilt, 0.0f, 0.0f}};
}

}  // namespace ximo
