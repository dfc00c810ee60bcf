// Back end (GPU objects and encoding).
// The tank's render pipelines — label, shader functions of Water.glsl and blend state — in one
// table for the renderer and the tests that link and draw them: the frame's first five, then the
// plate's water rows and the bake of their still colour.
#pragma once

#include <array>
#include <cstddef>

#include "gpu/Gpu.h"

namespace ximo {

// Source-over blending for straight (not premultiplied) alpha.
inline constexpr gpu::BlendState alphaBlending{
    .enabled = true,
    .sourceRGB = gpu::BlendFactor::sourceAlpha,
    .destinationRGB = gpu::BlendFactor::oneMinusSourceAlpha,
    .sourceAlpha = gpu::BlendFactor::one,
    .destinationAlpha = gpu::BlendFactor::oneMinusSourceAlpha,
};

struct TankPipeline {
  const char* label;
  const char* vertex;  // function names in the shader library
  const char* fragment;
  gpu::BlendState blend;
};

enum class TankPipelineName : std::size_t { plate, fin, skin, particle, spray, water, bake };

inline constexpr std::array<TankPipeline, 7> tankPipelines = {{
    {"plate", "plate", "environment", {}},
    {"fin", "fishVertex", "fishFragment", alphaBlending},
    {"skin", "swimmerVertex", "swimmerFragment", {}},
    {"particle", "dropVertex", "dropFragment", alphaBlending},
    {"spray", "sprayVertex", "sprayFragment", alphaBlending},
    {"water", "plate", "water", {}},
    {"bake", "plate", "bake", {}},
}};

constexpr const TankPipeline& tankPipeline(TankPipelineName name) {
  return tankPipelines[static_cast<std::size_t>(name)];
}

// The pipeline's descriptor with its functions from `library`; throws gpu::Error for a missing
// function.
inline gpu::RenderPipelineDescriptor pipelineDescriptor(const TankPipeline& pipeline,
                                                        gpu::Library& library) {
  return {.label = pipeline.label,
          .vertexFunction = library.makeFunction(pipeline.vertex),
          .fragmentFunction = library.makeFunction(pipeline.fragment),
          .blend = pipeline.blend};
}

}  // namespace ximo
