// The benchmarks' offscreen view and processor clock.
#include "support/OffscreenView.h"

#include <sys/resource.h>

namespace ximo::bench {

// Gives the renderer the same colour and depth texture for every frame, both cleared as the pass
// loads, so no pixels carry over. The drawable only wraps the colour texture, and presenting it
// does nothing, so a caller timing a frame calls waitForFrame after the draw. Processor time is
// the difference between two clock readings.
class OffscreenView::Target : public gpu::Drawable {
 public:
  explicit Target(std::shared_ptr<gpu::Texture> texture) : texture_(std::move(texture)) {}
  std::shared_ptr<gpu::Texture> texture() override { return texture_; }
  void present() override {}

 private:
  std::shared_ptr<gpu::Texture> texture_;
};

OffscreenView::OffscreenView(gpu::Device& device, int width, int height) {
  gpu::TextureDescriptor descriptor{.width = width,
                                    .height = height,
                                    .usage = gpu::textureUsageRenderTarget,
                                    .storage = gpu::StorageMode::shared,  // read back
                                    .label = "bench colour"};
  color_ = device.makeTexture(descriptor);
  // Size and usage carry over from the colour descriptor; only colour is read back, so depth can
  // be private.
  descriptor.format = gpu::PixelFormat::depth32Float;
  descriptor.storage = gpu::StorageMode::private_;
  descriptor.label = "bench depth";
  depth_ = device.makeTexture(descriptor);
  drawable_ = std::make_shared<Target>(color_);
}

std::optional<gpu::RenderPassDescriptor> OffscreenView::currentRenderPassDescriptor() {
  gpu::RenderPassDescriptor pass;
  pass.color = {
      .texture = color_, .load = gpu::LoadAction::clear, .clearColor = {0.01, 0.04, 0.04, 1}};
  pass.depth = {.texture = depth_, .load = gpu::LoadAction::clear, .clearDepth = 1.0};
  return pass;
}

std::shared_ptr<gpu::Drawable> OffscreenView::currentDrawable() {
  return drawable_;
}

void OffscreenView::waitForFrame() const {
  // The value is discarded: the read is made for its wait.
  std::uint8_t pixel[4];
  color_->getBytes(pixel, 4, 0, 0, 1, 1);
}

namespace {

double usageMilliseconds(int who) {
  // Zeroed, so a failing getrusage yields 0.
  rusage usage{};
  getrusage(who, &usage);
  // For example, 2 s and 500 000 µs give 2000 + 500 = 2500 ms.
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

double processorMilliseconds() {
  return usageMilliseconds(RUSAGE_SELF);
}

// Both readings of a difference must come from the same thread.
double threadMilliseconds() {
  return usageMilliseconds(RUSAGE_THREAD);
}

}  // namespace ximo::bench
