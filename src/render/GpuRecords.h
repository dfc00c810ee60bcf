// The byte layouts the renderer hands to the shader functions: the per-frame uniform block, and
// checks that the simulation's instance and wave records are laid out as the shaders read them.
#pragma once

#include <cstddef>

#include "simulation/Records.h"
#include "simulation/Vectors.h"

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

static_assert(sizeof(Float4) == 16 && alignof(Float4) == 16);
static_assert(offsetof(Float4, x) == 0 && offsetof(Float4, y) == 4 && offsetof(Float4, z) == 8 &&
              offsetof(Float4, w) == 12);
static_assert(sizeof(FishInstance) == 48);
static_assert(offsetof(FishInstance, body) == 0);
static_assert(offsetof(FishInstance, motion) == 16);
static_assert(offsetof(FishInstance, light) == 32);
static_assert(sizeof(ParticleInstance) == 32);
static_assert(offsetof(ParticleInstance, geometry) == 0);
static_assert(offsetof(ParticleInstance, style) == 16);
static_assert(sizeof(Wave) == 16);

// The surface field: 384 floats, 1,536 bytes, in fragment slot 1.
inline constexpr std::size_t surfaceFieldCount = 384;

}  // namespace ximo
