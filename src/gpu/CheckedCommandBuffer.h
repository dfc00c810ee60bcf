// The checked front every backend's command buffer and render encoder share: the public calls of
// the interface check the encoder rules, the encoding and commit state, and report the first broken
// rule as the command buffer's error; only valid calls reach the protected virtual functions a
// backend implements. A new backend gets the same error contract by deriving from these two.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpu/Gpu.h"

namespace ximo::gpu {

class CheckedCommandBuffer : public CommandBuffer,
                             public std::enable_shared_from_this<CheckedCommandBuffer> {
 public:
  // Empty once committed, while another encoder is open, for a pass that breaks the rules, or when
  // the backend cannot make the encoder.
  std::shared_ptr<RenderCommandEncoder> makeRenderCommandEncoder(
      const RenderPassDescriptor& descriptor) final;
  void presentDrawable(const std::shared_ptr<Drawable>& drawable) final;
  void addCompletedHandler(CompletedHandler handler) final;
  void commit() final;
  Status status() const final { return status_; }
  std::optional<std::string> error() const final {
    return status_ == Status::error ? problem_ : std::nullopt;
  }

  // For the encoder: keeps the first problem, reported as the error at completion.
  void report(const std::string& problem);
  bool encoding() const { return encoding_; }
  void endEncoding() { encoding_ = false; }

 protected:
  CheckedCommandBuffer() = default;

  // A valid pass: the backend's encoder for it, or empty when the attachments are not render
  // targets of this backend or it fails otherwise.
  virtual std::shared_ptr<RenderCommandEncoder> beginPass(
      const RenderPassDescriptor& descriptor) = 0;
  // The first commit: hands the recorded work over and calls presentDrawables() once executed.
  virtual void submit() = 0;
  // A drawable was added for presenting (the recording backend logs it).
  virtual void drawableAdded() {}
  // Every reported problem, not only the first (the recording backend logs each).
  virtual void problemReported(const std::string& problem) { (void)problem; }

  void presentDrawables();
  // Completed, or failed with the first problem; runs the handlers.
  void complete();

 private:
  std::vector<std::shared_ptr<Drawable>> drawables_;
  std::vector<CompletedHandler> handlers_;
  std::optional<std::string> problem_;  // the first problem reported; the error once completed
  Status status_ = Status::notCommitted;
  bool encoding_ = false;
};

class CheckedEncoder : public RenderCommandEncoder {
 public:
  ~CheckedEncoder() override;

  void setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& pipeline) final;
  void setDepthStencilState(const std::shared_ptr<DepthStencilState>& state) final;
  void setVertexBytes(const void* bytes, std::size_t length, int slot) final;
  void setFragmentBytes(const void* bytes, std::size_t length, int slot) final;
  void setVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset, int slot) final;
  void setFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) final;
  void drawPrimitives(PrimitiveType type, int vertexStart, int vertexCount,
                      int instanceCount) final;
  void drawIndexedPrimitives(PrimitiveType type, int indexCount, IndexType indexType,
                             const std::shared_ptr<Buffer>& indexBuffer,
                             std::size_t indexBufferOffset, int instanceCount) final;
  void endEncoding() final;

 protected:
  // For a pass that has passed checkRenderPass.
  CheckedEncoder(std::shared_ptr<CheckedCommandBuffer> commandBuffer,
                 const RenderPassDescriptor& pass);

  // The calls below have passed every rule. Those answering a bool answer false, and record
  // nothing, for an object of another backend; a null state, buffer or texture unbinds.
  virtual bool encodePipeline(const std::shared_ptr<RenderPipelineState>& pipeline) = 0;
  virtual bool encodeDepthStencil(const std::shared_ptr<DepthStencilState>& state) = 0;
  // `call` is setVertexBytes or setFragmentBytes.
  virtual void encodeBytes(const char* call, bool fragment, const void* bytes, std::size_t length,
                           int slot) = 0;
  virtual bool encodeVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                                  int slot) = 0;
  virtual bool encodeFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) = 0;
  virtual void encodeDraw(int vertexStart, int vertexCount, int instanceCount) = 0;
  virtual bool encodeIndexedDraw(int indexCount, IndexType indexType,
                                 const std::shared_ptr<Buffer>& indexBuffer,
                                 std::size_t indexBufferOffset, int instanceCount) = 0;
  virtual void encodeEnd() {}

 private:
  // False, after reporting, once the encoder has ended or its command buffer has been committed.
  bool usable(const char* call);
  // False, after reporting, before a pipeline is set.
  bool drawable(const char* call);
  void report(const std::string& problem) { commandBuffer_->report(problem); }
  void setBytes(const char* call, bool fragment, const void* bytes, std::size_t length, int slot);

  std::shared_ptr<CheckedCommandBuffer> commandBuffer_;
  AttachmentFormats passFormats_;  // a pipeline must have been made for these
  bool open_ = true;
  bool hasPipeline_ = false;
};

}  // namespace ximo::gpu
