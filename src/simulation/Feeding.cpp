// Food: feed() drops a batch of pellets sized by how soon it follows the previous feed, and the
// pellets fall, break the surface with a ripple, sink with a wobble, rest and expire.
#include <algorithm>
#include <cmath>

#include "simulation/AquariumSimulation.h"

namespace ximo {

namespace {

constexpr float pelletLife = 38.0f;  // seconds

// Pellets for a feed `gap` seconds after the previous one with `count` already in the tank.
std::size_t batchSize(double gap, std::size_t count) {
  constexpr std::size_t limit = AquariumSimulation::maximumPellets;
  const std::size_t wanted = gap < 0.22 ? 2 : gap < 0.55 ? 5 : 10;
  if (count + wanted <= limit) return wanted;
  return count < limit ? limit - count : 0;
}

// The position clamped to 0.09…0.91; a position that is not a number feeds at the left limit.
float feedingPoint(float x) {
  if (x >= 0.91f) return 0.91f;
  if (!(x >= 0.09f)) return 0.09f;
  return x;
}

}  // namespace

void AquariumSimulation::feed(float at) {
  const float x = feedingPoint(at);
  const double gap = elapsed_ - lastFeedTime_;
  lastFeedTime_ = elapsed_;
  const std::size_t batch = batchSize(gap, pellets_.size());
  for (std::size_t i = 0; i < batch; ++i) {
    ++pelletID_;
    const float u1 = random_.next();
    const float u2 = random_.next();
    const float u3 = random_.next();
    const float u4 = random_.next();
    const float u5 = random_.next();
    pellets_.push_back({.id = pelletID_,
                        .seed = u1 * 6.28f,
                        .point = {(u2 - 0.5f) * 0.045f + x, 0.113f - 0.075f * u3},
                        .velocity = {(u4 - 0.5f) * 0.055f, 0.07f * u5},
                        .age = 0.0f,
                        .underwater = false});
  }
  if (batch > 0) return;

  // The tank is full: strengthen a fresh ripple nearby, or start one.
  for (auto wave = waves.rbegin(); wave != waves.rend(); ++wave) {
    if (std::fabs(wave->x - x) < 0.023f && wave->y < 0.17f) {
      wave->z = std::max(wave->z, 0.002f);
      return;
    }
  }
  addWave({x, 0.0f, 0.002f, 0.008f});
}

void AquariumSimulation::movePellets(float dt) {
  for (Pellet& pellet : pellets_) {
    pellet.age += dt;
    if (pellet.underwater) {
      pellet.velocity = {0.007f * std::sin(1.1f * pellet.age + pellet.seed) +
                             0.003f * std::cos(2.5f * pellet.age + pellet.seed),
                         0.024f + 0.009f * std::cos(pellet.seed)};
    } else {
      pellet.velocity.y += 1.1f * dt;
    }
    pellet.point += pellet.velocity * dt;
    if (!pellet.underwater && pellet.point.y >= surface) {
      addWave({pellet.point.x, 0.0f, 0.0018f, 0.0055f});
      pellet.underwater = true;
    }
    pellet.point.y = std::min(pellet.point.y, 0.893f + 0.035f * std::sin(pellet.seed));
  }
  std::erase_if(pellets_, [](const Pellet& pellet) { return pellet.age > pelletLife; });
}

}  // namespace ximo
