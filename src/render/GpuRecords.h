// Front end (plain records, no GPU calls).
// The per-frame uniform block the renderer hands to every shader function. The instance, particle
// and wave records the shaders also read are the simulation's own, checked where it defines them.
#pragma once

#include <cstddef>

#include "simulation/AquariumSimulation.h"

namespace ximo {

// 64 bytes, filled once per frame.
struct SceneUniforms {
  Float4 env;        // simulation time, night level, aspect, drawable width in pixels
  Float4 swimmer;    // pose x, y, scale, cosine
  Float4 stroke;     // pose sine, phase, swimmer on (1) or off (0), swimmer vertex count
  Float4 animation;  // pose frames, wave record count, backdrop (0 planted, 1 stream, 2 reef), 0
};

static_assert(sizeof(SceneUniforms) == 64);
static_assert(offsetof(SceneUniforms, env) == 0);
static_assert(offsetof(SceneUniforms, swimmer) == 16);
static_assert(offsetof(SceneUniforms, stroke) == 32);
static_assert(offsetof(SceneUniforms, animation) == 48);

// The surface field: 384 floats, 1,536 bytes, in fragment slot 1.
inline constexpr std::size_t surfaceFieldCount = AquariumSimulation::surfaceSamples;

}  // namespace ximo
