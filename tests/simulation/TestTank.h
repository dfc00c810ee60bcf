// Shared fixtures of the simulation tests: configurations, a fixed wall clock, small hand tables.
#pragma once

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "model/Configuration.h"
#include "simulation/AquariumSimulation.h"

namespace ximo::testing {

// A configuration with exactly the given counts (every other species 0), daylight.
inline Configuration tankWith(std::initializer_list<std::pair<Species, int>> counts) {
  Configuration config;
  config.counts.clear();
  for (const auto& [species, count] : counts) config.counts[std::string(rawValue(species))] = count;
  config.lighting = Lighting::day;
  return config;
}

inline Configuration fullTank() {
  Configuration config = tankWith({});
  for (Species species : allSpecies) config.counts[std::string(rawValue(species))] = 24;
  return config;
}

// The local moment of today at hour:minute.
inline std::chrono::system_clock::time_point localTime(int hour, int minute) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

inline AquariumSimulation::WallClock clockAt(int hour, int minute) {
  return [moment = localTime(hour, minute)] { return moment; };
}

// Limb 0 dips from far above the surface (frame 0) to far below it (frame 1) and back, so it
// enters the water once per stroke cycle, at phase 0.25. The other limbs stay high in the air.
inline HandTable dippingHands() {
  return {{{0, 10, 0}, {0, 10, 0}, {0, 10, 0}, {0, 10, 0}},
          {{0, -10, 0}, {0, 10, 0}, {0, 10, 0}, {0, 10, 0}}};
}

// Every limb always high above the water: only kicks splash.
inline HandTable dryHands(std::size_t frames = 3) {
  return HandTable(frames, {{0, 10, 0}, {1, 10, 0}, {0, 10, 1}, {1, 10, 1}});
}

inline bool finite(Float2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool finite(const Float4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace ximo::testing
