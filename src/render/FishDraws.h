// Back end: the fish of one frame in two passes over every species — the solid parts, which
// write depth, then the translucent rims, which only test it — so that a fin's faint rim never
// hides a fish drawn after it. Within each pass the fish keep the order they are given in.
#pragma once

#include <memory>
#include <span>

#include "gpu/Gpu.h"
#include "render/FishShell.h"
#include "simulation/AquariumSimulation.h"

namespace ximo {

// One species' fish: its picture, its shell and the fish in drawing order (kept alive by the
// caller until the frame is encoded).
struct FishDraw {
  std::shared_ptr<gpu::Texture> texture;
  const FishShell* shell = nullptr;
  std::span<const FishInstance> fish;
};

struct FishPassStates {
  std::shared_ptr<gpu::RenderPipelineState> pipeline;   // fishVertex, fishFragment, blended
  std::shared_ptr<gpu::DepthStencilState> solid, rims;  // depth tested and written; tested
};

void encodeFishDraws(gpu::RenderCommandEncoder& encoder, const FishPassStates& states,
                     std::span<const FishDraw> draws, float aspect, float widthPixels);

}  // namespace ximo
