// Per-species track table and the stadium traversal of one fish.
#include "simulation/FishTrack.h"

#include <cmath>
#include <cstdint>

namespace ximo {

FishTrack fishTrack(Species kind, const HabitatFish& fish, std::size_t index) {
  const float s = fish.seed;
  const float v = fish.variation;
  switch (kind) {
    case Species::tetra: {
      // Schools of seven share one offset; each school runs 0.74 further along.
      const auto school = static_cast<float>(index / 7);
      return {0.49f + 0.04f * std::cos(1.8f * s), 0.043f,
              0.18f * v + (0.34f + 0.74f * school) + 0.011f * s, 0.53f, 0.052f};
    }
    case Species::guppy:
      return {0.34f + 0.046f * std::cos(s), 0.037f + 0.012f * v, 0.32f * s, 0.66f, 0.065f};
    case Species::angel:
      return {0.58f + 0.054f * std::cos(s), 0.022f + 0.008f * v, 0.38f * s, 0.61f, 0.053f};
    case Species::cory:
      return {0.879f + 0.019f * std::cos(s), 0.02f + 0.007f * v, 0.29f * s, 0.63f, 0.038f};
    case Species::clownfish:
      return {0.56f + 0.075f * std::cos(s), 0.034f + 0.01f * v, 0.17f * s, 0.25f, 0.041f};
    case Species::blueTang:
      return {0.48f + 0.068f * std::cos(s), 0.048f + 0.013f * v, 0.39f * s, 0.72f, 0.066f};
    case Species::yellowTang:
      return {0.37f + 0.055f * std::cos(s), 0.034f + 0.012f * v, 0.31f * s, 0.65f, 0.06f};
    case Species::bannerfish:
      return {0.55f + 0.06f * std::cos(s), 0.023f + 0.007f * v, 0.35f * s, 0.57f, 0.073f};
    case Species::flameAngel:
      return {0.68f + 0.079f * std::cos(s), 0.04f + 0.012f * v, 0.23f * s, 0.45f, 0.051f};
    case Species::mandarinfish:
      return {0.85f + 0.027f * std::cos(s), 0.017f + 0.006f * v, 0.27f * s, 0.44f, 0.037f};
  }
  return {};
}

double remainderOf(double a, float p) {
  // With n = ⌊a/p⌋, the rounded quotient q is n or n + 1. q·p is exact (q < 2^29, p has 24
  // bits), so is a − q·p, which lies in [−p, p), and so is adding p back when it is negative.
  const auto wide = static_cast<double>(p);
  if (!(a >= 0.0 && wide > 0.0 && a / wide < 0x1p29)) return std::fmod(a, wide);
  const auto q = static_cast<double>(static_cast<std::int64_t>(a / wide));
  const double r = a - q * wide;
  return r < 0.0 ? r + wide : r;
}

TrackPoint trackPoint(const FishTrack& track, double elapsed) {
  const float length = track.straight;
  const float r = track.radius;
  const float bend = pi * r;  // length of one end
  const float perimeter = 2.0f * (length + bend);
  const double travelled =
      static_cast<double>(track.phaseOffset) + static_cast<double>(track.speed) * elapsed;
  const auto d = static_cast<float>(remainderOf(travelled, perimeter));
  const float half = length / 2.0f;
  if (d < length) return {0.5f - half + d, -r, 0.0f, d, perimeter};  // far straight, rightwards
  if (d < length + bend) {                                           // right end
    const float angle = (d - length) / r;
    return {0.5f + half + r * std::sin(angle), -r * std::cos(angle), angle, d, perimeter};
  }
  if (d < 2.0f * length + bend) {  // near straight, leftwards
    return {0.5f + half - (d - length - bend), r, pi, d, perimeter};
  }
  const float angle = (d - 2.0f * length - bend) / r + pi;  // left end
  return {0.5f - half + r * std::sin(angle), -r * std::cos(angle), angle, d, perimeter};
}

}  // namespace ximo
