// The checked command buffer and encoder: every rule is checked here, in the order the calls are
// documented, before a backend sees the call.
#include "gpu/CheckedCommandBuffer.h"

#include "gpu/EncoderRules.h"

namespace ximo::gpu {

// Guards a command buffer that moves one way, from notCommitted through committed to completed or
// error. Opening an encoder sets encoding_; ending or destroying the encoder, or committing,
// clears it, and the encoder reads that flag back before each call. Problems found by an encoder
// do not stop recording: the first is kept and turns into the error status only in complete(). A
// pass refused here just yields null, with no problem recorded.
std::shared_ptr<RenderCommandEncoder> CheckedCommandBuffer::makeRenderCommandEncoder(
    const RenderPassDescriptor& descriptor) {
  if (status_ != Status::notCommitted || encoding_ || checkRenderPass(descriptor)) return nullptr;
  std::shared_ptr<RenderCommandEncoder> encoder = beginPass(descriptor);
  if (encoder) encoding_ = true;
  return encoder;
}

void CheckedCommandBuffer::presentDrawable(const std::shared_ptr<Drawable>& drawable) {
  if (status_ != Status::notCommitted || !drawable) return;
  drawableAdded();
  drawables_.push_back(drawable);
}

void CheckedCommandBuffer::addCompletedHandler(CompletedHandler handler) {
  if (!handler) return;
  // A handler added after completion runs at once on the caller's thread; one added between commit
  // and completion still waits in the list.
  if (status_ == Status::completed || status_ == Status::error) return handler(*this);
  handlers_.push_back(std::move(handler));
}

void CheckedCommandBuffer::commit() {
  if (status_ != Status::notCommitted) return;
  // Shuts an encoder that is still open: its next call finds the flag down and is reported instead
  // of recorded.
  encoding_ = false;
  // Set before submit(), so a backend that completes inside submit() does not have its final
  // status overwritten.
  status_ = Status::committed;
  submit();
}

void CheckedCommandBuffer::report(const std::string& problem) {
  problemReported(problem);
  if (!problem_) problem_ = problem;
}

void CheckedCommandBuffer::presentDrawables() {
  for (const auto& drawable : drawables_) drawable->present();
  // Lets go of the drawables, so a second call presents nothing twice.
  drawables_.clear();
}

void CheckedCommandBuffer::complete() {
  // The status is final before any handler runs, so handlers can read status() and error().
  status_ = problem_ ? Status::error : Status::completed;
  // Moved out first because a handler may add another one; that one runs at once and leaves the
  // list being walked untouched.
  auto handlers = std::move(handlers_);
  handlers_.clear();
  for (auto& handler : handlers) handler(*this);
}

CheckedEncoder::CheckedEncoder(std::shared_ptr<CheckedCommandBuffer> commandBuffer,
                               const RenderPassDescriptor& pass)
    : commandBuffer_(std::move(commandBuffer)), passFormats_(attachmentFormats(pass)) {}

CheckedEncoder::~CheckedEncoder() {
  // The backend's part of the object is already gone here, so encodeEnd() cannot be reached; only
  // the flag is released, which lets the command buffer open another encoder.
  if (open_) commandBuffer_->endEncoding();
}

void CheckedEncoder::setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& pipeline) {
  if (!usable("setRenderPipelineState")) return;
  if (pipeline) {
    if (auto problem = checkPipelineFormats(*pipeline, passFormats_)) return report(*problem);
  }
  // Null is a problem here, while a null depth state, buffer or texture is passed on to unbind.
  if (!pipeline || !encodePipeline(pipeline)) {
    return report("setRenderPipelineState: not a pipeline of this backend");
  }
  // Set only on success and never cleared: after a refused pipeline, draws are still accepted if
  // an earlier one was set.
  hasPipeline_ = true;
}

void CheckedEncoder::setDepthStencilState(const std::shared_ptr<DepthStencilState>& state) {
  if (!usable("setDepthStencilState")) return;
  if (!encodeDepthStencil(state)) report("setDepthStencilState: not a state of this backend");
}

void CheckedEncoder::setVertexBytes(const void* bytes, std::size_t length, int slot) {
  setBytes("setVertexBytes", false, bytes, length, slot);
}

void CheckedEncoder::setFragmentBytes(const void* bytes, std::size_t length, int slot) {
  setBytes("setFragmentBytes", true, bytes, length, slot);
}

void CheckedEncoder::setVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                                     int slot) {
  if (!usable("setVertexBuffer")) return;
  if (auto problem = checkBuffer("setVertexBuffer", buffer.get(), offset, slot)) {
    return report(*problem);
  }
  if (!encodeVertexBuffer(buffer, offset, slot)) {
    report("setVertexBuffer: not a buffer of this backend");
  }
}

void CheckedEncoder::setFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) {
  if (!usable("setFragmentTexture")) return;
  if (auto problem = checkTextureSlot(slot)) return report(*problem);
  if (!encodeFragmentTexture(texture, slot)) {
    report("setFragmentTexture: not a texture of this backend");
  }
}

void CheckedEncoder::drawPrimitives(PrimitiveType, int vertexStart, int vertexCount,
                                    int instanceCount) {
  // The order matters for the message: an ended encoder reports only that, not a lacking pipeline
  // as well.
  if (!usable("drawPrimitives") || !drawable("drawPrimitives")) return;
  if (auto problem = checkDraw(vertexStart, vertexCount, instanceCount)) return report(*problem);
  // Counts of zero pass the check, so the backend must cope with an empty draw.
  encodeDraw(vertexStart, vertexCount, instanceCount);
}

void CheckedEncoder::drawIndexedPrimitives(PrimitiveType, int indexCount, IndexType indexType,
                                           const std::shared_ptr<Buffer>& indexBuffer,
                                           std::size_t indexBufferOffset, int instanceCount) {
  if (!usable("drawIndexedPrimitives") || !drawable("drawIndexedPrimitives")) return;
  if (auto problem = checkIndexedDraw(indexCount, indexType, indexBuffer.get(), indexBufferOffset,
                                      instanceCount)) {
    return report(*problem);
  }
  if (!encodeIndexedDraw(indexCount, indexType, indexBuffer, indexBufferOffset, instanceCount)) {
    report("drawIndexedPrimitives: not a buffer of this backend");
  }
}

void CheckedEncoder::endEncoding() {
  if (!usable("endEncoding")) return;
  open_ = false;
  commandBuffer_->endEncoding();
  encodeEnd();
}

bool CheckedEncoder::usable(const char* call) {
  // commit() does not know the encoder, so the encoder learns of it here. The report that follows
  // still makes the command buffer fail if it has not completed yet.
  if (open_ && !commandBuffer_->encoding()) open_ = false;
  if (!open_) report(std::string(call) + " after endEncoding");
  return open_;
}

bool CheckedEncoder::drawable(const char* call) {
  if (!hasPipeline_) report(std::string(call) + " without a pipeline");
  return hasPipeline_;
}

void CheckedEncoder::setBytes(const char* call, bool fragment, const void* bytes,
                              std::size_t length, int slot) {
  if (!usable(call)) return;
  if (auto problem = checkBytes(call, length, slot)) return report(*problem);
  // A null pointer is accepted with length 0 only.
  if (!bytes && length > 0) return report(std::string(call) + ": no bytes");
  encodeBytes(call, fragment, bytes, length, slot);
}

}  // namespace ximo::gpu
