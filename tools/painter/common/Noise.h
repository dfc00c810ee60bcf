// Seeded randomness for the painter: integer hashing, a small sequential generator, and smooth
// 2-D gradient noise with fractal sums. Fixed seeds give the same pictures on every build.
#pragma once

#include <cstdint>

#include "common/Math.h"

namespace ximo::painter {

std::uint32_t hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// A hash mapped to 0…1.
float hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// A sequential source for scattering shapes (splitmix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  float uniform();  // 0…1
  float uniform(float low, float high) { return low + (high - low) * uniform(); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(float p) { return uniform() < p; }

 private:
  std::uint64_t state_;
};

// Gradient noise in about -1…1 with features one unit apart.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}
  float operator()(float x, float y) const;
  float operator()(Vec2 p) const { return (*this)(p.x, p.y); }
  // Sum of `octaves` layers, each at twice the frequency and `gain` times the amplitude of the
  // last, normalised back to about -1…1.
  float fbm(float x, float y, int octaves, float gain = 0.5f) const;
  float fbm(Vec2 p, int octaves, float gain = 0.5f) const { return fbm(p.x, p.y, octaves, gain); }

 private:
  std::uint32_t seed_;
};

}  // namespace ximo::painter
