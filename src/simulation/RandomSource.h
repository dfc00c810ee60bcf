// The simulation's own random source: a 64-bit linear congruential generator (Knuth's MMIX
// multiplier) from a fixed seed, so equal call sequences always build equal tanks.
#pragma once

#include <cstdint>

namespace ximo {

class RandomSource {
 public:
  static constexpr std::uint64_t initialState = 376051;

  // Advances the state once; the top 24 bits of the new state as a float in [0, 1).
  float next() {
    state_ = state_ * 6364136223846793005ULL + 1ULL;  // wraps modulo 2^64
    return static_cast<float>(state_ >> 40) * 0x1p-24f;
  }

  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = initialState;
};

}  // namespace ximo
