// The tanks the benchmarks draw: the default tank by day, the full tank (24 of every species and
// the swimmer), and the empty tank (the plate and ambient bubbles).
#pragma once

#include "model/Configuration.h"
#include "model/Species.h"

namespace ximo::bench {

inline Configuration defaultTank() {
  Configuration config;  // 15 fish of four species, planted, close lens
  config.lighting = Lighting::day;
  return config;
}

inline Configuration tankWithEvery(std::int64_t count, bool swimmer) {
  Configuration config = defaultTank();
  for (const Species species : allCases<Species>())
    config.counts[std::string(rawValue(species))] = count;
  config.swimmer = swimmer;
  return config;
}

inline Configuration fullTank() {
  return tankWithEvery(Configuration::maximumCount, true);
}
inline Configuration emptyTank() {
  return tankWithEvery(0, false);
}

}  // namespace ximo::bench
