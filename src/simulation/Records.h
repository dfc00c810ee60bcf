// The simulation's plain value records: one fish, one pellet, one drop or bubble, a surface wave,
// the swimmer's pose, the hand track table, and the two records copied verbatim to the GPU.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "contracts/Vectors.h"

namespace ximo {

// A surface ripple: (origin x, age in seconds, amplitude, width).
using Wave = Float4;

// One fish of the stock. seed, variation and depth never change after creation.
struct HabitatFish {
  float seed = 0;       // phase angle, 0 to 6.283
  float variation = 0;  // individual variation, 0 to 1
  float depth = 0;      // nearness to the viewer, 0.36 to 1 (1 nearest)
  Float2 escape;        // flight displacement
  Float2 escapeVelocity;
  Float2 forageOffset;  // displacement towards food
  Float2 forageVelocity;
  std::optional<std::int64_t> foodID;  // pellet being chased
  std::optional<float> heading;        // radians; absent until the first update
  float tilt = 0;                      // nose-up/nose-down slope
};

struct Pellet {
  std::int64_t id = 0;  // 1, 2, 3 … in creation order, never reused
  float seed = 0;       // phase angle 0 to 6.28: drift, rest height and look
  Float2 point;         // tank coordinates
  Float2 velocity;      // tank units per second, y downwards
  float age = 0;        // seconds
  bool underwater = false;
};

// A spray drop (type 0, in the air) or a bubble (type 1, under water).
struct Particle {
  Float2 point;
  Float2 velocity;
  float age = 0;
  float life = 0;
  float radius = 0;  // units of the tank's width
  std::int64_t type = 0;
};

// One drawn fish: body (x, y, length, height), motion (cos heading, tail phase, sin heading, 0),
// light (depth, tilt, 0, 0).
struct FishInstance {
  Float4 body, motion, light;
};

// One sprite: geometry (x, y, width, height), style (opacity, kind, extra, 0);
// kind 0 spray, 1 bubble, 2 pellet.
struct ParticleInstance {
  Float4 geometry, style;
};

static_assert(sizeof(Float4) == 16 && alignof(Float4) == 16);
static_assert(sizeof(Wave) == 16);
static_assert(sizeof(FishInstance) == 48);
static_assert(offsetof(FishInstance, body) == 0);
static_assert(offsetof(FishInstance, motion) == 16);
static_assert(offsetof(FishInstance, light) == 32);
static_assert(sizeof(ParticleInstance) == 32);
static_assert(offsetof(ParticleInstance, geometry) == 0);
static_assert(offsetof(ParticleInstance, style) == 16);

// Where the swimmer is, which way it faces and where it is in its stroke.
struct SwimmerPose {
  float x = 0, y = 0;  // reference point, tank coordinates
  float scale = 0;     // one body unit in tank-width units
  float cosine = 1;    // swimming direction: across the tank
  float sine = 0;      //   and towards the viewer
  float phase = 0;     // stroke cycle position, 0 to 1

  // A point of the swimmer's body frame (x forwards, y up, z sideways, body units) in tank
  // coordinates.
  Float2 project(float px, float py, float pz, float aspect) const;
};

// Limb tracks of the stroke: frames × 4 limbs × (x, y, z) in body units.
using HandTable = std::vector<std::vector<std::array<float, 3>>>;

}  // namespace ximo
