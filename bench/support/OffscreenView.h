// A render view for benchmarks on the headless GL device: one colour and one depth texture of a
// given size, cleared like the tank canvas; waiting for a frame reads one pixel back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gpu/Gpu.h"
#include "render/RenderView.h"

namespace ximo::bench {

class OffscreenView : public RenderView {
 public:
  OffscreenView(gpu::Device& device, int width, int height);

  std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() override;
  std::shared_ptr<gpu::Drawable> currentDrawable() override;

  // Returns once every frame drawn so far has been executed.
  void waitForFrame() const;

 private:
  class Target;
  std::shared_ptr<gpu::Texture> color_, depth_;
  std::shared_ptr<gpu::Drawable> drawable_;
};

// Processor time of the whole process (every rasterizer thread), in milliseconds.
double processorMilliseconds();
// Processor time of the calling thread only: on a software rasterizer, the serial part of a frame
// (vertex shading and triangle setup run on the thread that submits the draws).
double threadMilliseconds();

}  // namespace ximo::bench
