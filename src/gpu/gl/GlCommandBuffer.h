// GL command queue, command buffers and render encoders. Encoders only record; commit() executes
// the recorded passes on the current context, presents the drawables, and leaves the command
// buffer with its device until the timestamp queries around its work can be read without waiting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gpu/CheckedCommandBuffer.h"
#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"
#include "gpu/gl/GlPass.h"

namespace ximo::gpu::gl {

class GlCommandBuffer final : public CheckedCommandBuffer {
 public:
  explicit GlCommandBuffer(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  void waitUntilCompleted() override;
  double gpuStartTime() const override { return gpuStart_; }
  double gpuEndTime() const override { return gpuEnd_; }

  // For the encoder.
  RecordedPass& pass() { return passes_.back(); }
  // Copies inline bytes into the staging data at an offset aligned for uniform-buffer ranges;
  // answers the offset.
  std::size_t stageInline(const void* bytes, std::size_t length);

  // For the device's polling.
  const void* contextKey() const { return contextKey_; }
  bool resultsAvailable() const;
  // Reads the two timestamps; the context they were made in is current.
  void readTimes();
  // Completed or failed; runs the handlers.
  void finish();
  int foreignPolls = 0;  // polls made while another context was current

 private:
  std::shared_ptr<RenderCommandEncoder> beginPass(const RenderPassDescriptor& descriptor) override;
  void submit() override;
  std::shared_ptr<GlCommandBuffer> self() {
    return std::static_pointer_cast<GlCommandBuffer>(shared_from_this());
  }

  std::shared_ptr<Context> context_;
  std::vector<RecordedPass> passes_;
  std::string inlineBytes_;
  std::size_t lastInline_ = 0;  // offset of the last inline bytes
  GLuint queries_[2] = {0, 0};
  const void* contextKey_ = nullptr;
  double gpuStart_ = 0, gpuEnd_ = 0;
};

class GlCommandQueue final : public CommandQueue {
 public:
  explicit GlCommandQueue(std::shared_ptr<Context> context) : context_(std::move(context)) {}
  std::shared_ptr<CommandBuffer> makeCommandBuffer() override;

 private:
  std::shared_ptr<Context> context_;
};

}  // namespace ximo::gpu::gl
