// The closed swim track of each species: a stadium centred on x = 0.5 in a horizontal plane seen
// from the front, with its lane height, speed and the fish's phase offset along it.
#pragma once

#include <cstddef>

#include "model/Species.h"
#include "simulation/Records.h"

namespace ximo {

inline constexpr float pi = 3.14159265358979323846f;

struct FishTrack {
  float laneHeight;   // y0, tank y of the track's centre line
  float speed;        // track units per second
  float phaseOffset;  // track units ahead of the start
  float straight;     // L, length of each straight
  float radius;       // r, radius of the two ends
};

// Where a fish is on its track: x and z (towards the viewer) in tank units, the direction of
// travel, and the distance travelled along the perimeter.
struct TrackPoint {
  float x, z, angle, distance, perimeter;
};

// The track of the fish at `index` in its species' array.
FishTrack fishTrack(Species kind, const HabitatFish& fish, std::size_t index);

// a modulo p (p widened to 64 bits) exactly as std::fmod gives it for a ≥ 0 and p > 0, without
// its slow bitwise division; other inputs go to std::fmod.
double remainderOf(double a, float p);

// The track position after `elapsed` seconds; the distance is reduced in 64-bit arithmetic.
TrackPoint trackPoint(const FishTrack& track, double elapsed);

}  // namespace ximo
