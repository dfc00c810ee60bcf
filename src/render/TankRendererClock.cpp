// Back end (GPU objects and encoding).
// TankRenderer's frame loop side: the frame clock, the clamped time step, and the cost check that
// tunes the canvas's render scale from the GPU time of one frame every two seconds.
#include <algorithm>

#include "render/TankRenderer.h"

namespace ximo {

namespace {

constexpr double costCheckInterval = 2.0;  // seconds of media time
constexpr double largestStep = 0.08;       // seconds

}  // namespace

double adjustedRenderScale(double scale, double gpuSeconds, double budgetSeconds) {
  if (gpuSeconds > 0.88 * budgetSeconds) return scale > 0.7 ? std::max(scale - 0.1, 0.7) : scale;
  if (gpuSeconds < 0.45 * budgetSeconds) return scale < 1.0 ? std::min(scale + 0.05, 1.0) : scale;
  return scale;
}

void TankRenderer::draw(RenderView& view) {
  const std::optional<gpu::RenderPassDescriptor> descriptor = view.currentRenderPassDescriptor();
  if (!descriptor) return;
  const std::shared_ptr<gpu::Drawable> drawable = view.currentDrawable();
  if (!drawable) return;
  const std::shared_ptr<gpu::CommandBuffer> commandBuffer = queue_->makeCommandBuffer();
  if (!commandBuffer) return;

  const double now = clock_();
  const double previous = lastTick_.value_or(now);
  lastTick_ = now;

  const std::shared_ptr<gpu::Texture> target = drawable->texture();
  double step = 0;
  if (!store_.paused()) {
    const double elapsed = now - previous;
    step = elapsed < 0 ? 0 : std::min(elapsed, largestStep);
  }
  render(*commandBuffer, *descriptor, target->width(), target->height(), static_cast<float>(step));

  const std::weak_ptr<ScalableCanvas> canvas = view.tankCanvas();
  if (now >= nextCostCheck_ && !canvas.expired()) {
    nextCostCheck_ = now + costCheckInterval;
    const double budget = 1.0 / std::max(canvas.lock()->preferredFramesPerSecond(), 1);
    commandBuffer->addCompletedHandler([canvas, budget](gpu::CommandBuffer& finished) {
      const double gpu = finished.gpuEndTime() - finished.gpuStartTime();
      if (gpu <= 0) return;
      // Completion handlers already run on the main thread, where the canvas lives.
      const std::shared_ptr<ScalableCanvas> target = canvas.lock();
      if (!target) return;
      const double scale = target->renderScale();
      const double adjusted = adjustedRenderScale(scale, gpu, budget);
      if (adjusted != scale) target->setRenderScale(adjusted);
    });
  }

  commandBuffer->presentDrawable(drawable);
  commandBuffer->commit();
}

void TankRenderer::resetClock() {
  lastTick_.reset();
  simulation_->refreshLighting();
}

}  // namespace ximo
