// Back end (GPU objects and encoding).
// The tank's render pipelines — label, shader functions of Water.glsl, blend state and the pass's
// pixel formats — in one table for the renderer and the tests that link and draw them: the
// frame's first five, then the plate's water rows and the bake of their still colour.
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

// The frame's pass: colour and depth; the bake's pass: colour only.
inline constexpr gpu::AttachmentFormats framePass{.color = gpu::PixelFormat::bgra8Unorm,
                                                  .depth = gpu::PixelFormat::depth32Float};
inline constexpr gpu::AttachmentFormats bakePass{.color = gpu::PixelFormat::bgra8Unorm,
                                                 .depth = gpu::PixelFormat::invalid};

struct TankPipeline {
  const char* label;
  const char* vertex;  // function names in the shader library
  const char* fragment;
  gpu::BlendState blend;
  gpu::AttachmentFormats formats;
};

enum class TankPipelineName : std::size_t { plate, fin, skin, particle, spray, water, bake };

inline constexpr std::array<TankPipeline, 7> tankPipelines = {{
    {"plate", "plate", "environment", {}, framePass},
    {"fin", "fishVertex", "fishFragment", alphaBlending, framePass},
    {"skin", "swimmerVertex", "swimmerFragment", {}, framePass},
    {"particle", "dropVertex", "dropFragment", alphaBlending, framePass},
    {"spray", "sprayVertex", "sprayFragment", alphaBlending, framePass},
    {"water", "plate", "water", {}, framePass},
    {"bake", "plate", "bake", {}, bakePass},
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
          .blend = pipeline.blend,
          .formats = pipeline.formats};
}

}  // namespace ximo
