// Hashing, the sequential generator and gradient noise.
#include "common/Noise.h"

#include <array>
#include <cmath>

namespace ximo::painter {

std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Separate multipliers make the order of the arguments matter, and the added constants keep the
  // default zeros from cancelling their terms.
  std::uint32_t h =
      a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu ^ (c + 0x165667b1u) * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 lets the result reach 1.
  return static_cast<float>(hash(a, b, c) >> 8) / 16777215.0f;
}

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

float Random::uniform() {
  // Dividing by 2^24 keeps 1 out of reach, so `chance(1)` always holds and `chance(0)` never does.
  return static_cast<float>(next() >> 40) / 16777216.0f;
}

float Noise::operator()(float x, float y) const {
  // Sixteen unit gradients, evenly turned.
  static const std::array<Vec2, 16> gradients = [] {
    std::array<Vec2, 16> table;
    for (int i = 0; i < 16; ++i) table[i] = rotate({1, 0}, static_cast<float>(i) * (pi / 8) + 0.2f);
    return table;
  }();
  // floor, not a plain cast, keeps cells even below zero: -0.3 lies in cell -1 at 0.7.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  auto corner = [&](int dx, int dy) {
    // Adjacent cells hash a shared corner to the same gradient, so the noise joins up across their
    // border.
    const std::uint32_t h =
        hash(static_cast<std::uint32_t>(ix + dx), static_cast<std::uint32_t>(iy + dy), seed_);
    const Vec2 g = gradients[h & 15];
    return g.x * (tx - dx) + g.y * (ty - dy);
  };
  // Slope and curvature vanish at 0 and 1, which hides the cell borders.
  auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const float ux = fade(tx), uy = fade(ty);
  const float top = mix(corner(0, 0), corner(1, 0), ux);
  const float bottom = mix(corner(0, 1), corner(1, 1), ux);
  // Unit gradients peak near 0.707, so 1.4 stretches the range to about 1.
  return 1.4f * mix(top, bottom, uy);
}

float Noise::fbm(float x, float y, int octaves, float gain) const {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * (*this)(x, y);
    total += amplitude;
    amplitude *= gain;
    // Each octave is turned a little so the lattice does not line up.
    const float nx = 1.6f * x + 1.2f * y + 17.3f, ny = -1.2f * x + 1.6f * y + 5.1f;
    // The factors 1.6 and 1.2 form a vector of length 2, so the turn also doubles the frequency.
    x = nx;
    y = ny;
  }
  // Four octaves at gain 0.5 divide by 1.875; `octaves` must be at least 1, or this is 0 / 0.
  return sum / total;
}

}  // namespace ximo::painter
