// Back end (GPU objects and encoding).
// WaterPlate: the first draw of every frame — the backdrop, the water and the air gap above it —
// split at a pixel row under the surface's lowest point. The air strip above is drawn with the
// one-draw plate shader; the water rows below read the part of their colour that does not move
// (the backdrop hazed and shaded with depth) from a bake, redrawn only when the drawable size or
// the backdrop changes, and add the moving light on top.
#pragma once

#include <memory>
#include <span>

#include "gpu/Gpu.h"

namespace ximo {

// How far the meniscus reaches above and below the surface line, in pixels.
inline constexpr double meniscusReach = 1.6;

// The first pixel row (from the top) of the water rows in a view `height` pixels high: every row
// from it down has its pixel centres more than the meniscus's reach (by half a pixel) under the
// surface line at every x. `field` holds the surface's heights, upwards in view heights; values
// that are not finite are ignored. Between 0 and `height`.
int waterTopRow(std::span<const float> field, int height);

class WaterPlate {
 public:
  // Makes the plate's three pipelines; throws gpu::Error as the device does.
  WaterPlate(std::shared_ptr<gpu::Device> device, gpu::Library& library);

  // Before the frame's pass: when the bake does not fit the drawable size and `backdrop` (of
  // backdrop code `code`), draws it anew in a pass of its own in `commandBuffer`. A bake that
  // cannot be made leaves the frame to the one-draw plate and is tried again next frame.
  void prepare(gpu::CommandBuffer& commandBuffer, const std::shared_ptr<gpu::Texture>& backdrop,
               float code, int width, int height);

  // Draws the plate into the frame's pass, whose scene uniforms (vertex and fragment slot 0) and
  // surface field (fragment slot 1) are set: the air strip and the water rows, or the whole view
  // with the one-draw shader while no bake fits. Uses vertex slot 1 and texture slots 0 and 1.
  void draw(gpu::RenderCommandEncoder& encoder, const std::shared_ptr<gpu::Texture>& backdrop,
            std::span<const float> field, int width, int height) const;

 private:
  bool fits(const std::shared_ptr<gpu::Texture>& backdrop, int width, int height) const;

  std::shared_ptr<gpu::Device> device_;
  std::shared_ptr<gpu::RenderPipelineState> plate_, water_, bakePipeline_;
  std::shared_ptr<gpu::Texture> bake_;
  std::shared_ptr<gpu::Texture> bakedFrom_;  // the backdrop in the bake; empty when it has none
};

}  // namespace ximo
