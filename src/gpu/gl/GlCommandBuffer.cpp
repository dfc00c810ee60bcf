// Recording encoder calls into a command buffer, and committing it: inline bytes go up in one
// staging upload, and the passes and the presenting of the drawables run between two GL_TIMESTAMP
// queries.
#include "gpu/gl/GlCommandBuffer.h"

#include "gpu/gl/GlShaderCompiler.h"
#include "gpu/gl/GlState.h"

namespace ximo::gpu::gl {

namespace {

// Turns each checked call into a Command at the end of the current pass and makes no GL call
// itself, so a recorded call takes effect only when submit() runs the passes. The encode methods
// cast the object they are given to this backend's type and answer false, recording nothing, when
// the cast fails.
class GlRenderCommandEncoder final : public CheckedEncoder {
 public:
  GlRenderCommandEncoder(std::shared_ptr<GlCommandBuffer> commandBuffer,
                         const RenderPassDescriptor& pass)
      : CheckedEncoder(commandBuffer, pass), commandBuffer_(*commandBuffer) {}

 private:
  bool encodePipeline(const std::shared_ptr<RenderPipelineState>& pipeline) override {
    auto state = std::dynamic_pointer_cast<GlRenderPipelineState>(pipeline);
    if (!state) return false;
    record(command::Pipeline{std::move(state)});
    return true;
  }

  bool encodeDepthStencil(const std::shared_ptr<DepthStencilState>& state) override {
    auto glState = std::dynamic_pointer_cast<GlDepthStencilState>(state);
    // Null is a valid state and is recorded: at execution it switches the depth test off. Only a
    // non-null state of another type is refused.
    if (state && !glState) return false;
    record(command::Depth{std::move(glState)});
    return true;
  }

  void encodeBytes(const char*, bool fragment, const void* bytes, std::size_t length,
                   int slot) override {
    // The bytes are copied here, so the command needs just their offset and keeps no pointer to
    // the caller's memory.
    const std::size_t offset = commandBuffer_.stageInline(bytes, length);
    record(command::Slot{fragment, slot, nullptr, offset, true});
  }

  bool encodeVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                          int slot) override {
    auto glBuffer = std::dynamic_pointer_cast<GlBuffer>(buffer);
    // A null buffer is recorded too, and puts the slot back on the zero-filled empty buffer.
    if (buffer && !glBuffer) return false;
    record(command::Slot{false, slot, std::move(glBuffer), offset, false});
    return true;
  }

  bool encodeFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) override {
    auto glTexture = std::dynamic_pointer_cast<GlTexture>(texture);
    if (texture && !glTexture) return false;
    record(command::Texture{slot, std::move(glTexture)});
    return true;
  }

  void encodeDraw(int vertexStart, int vertexCount, int instanceCount) override {
    if (vertexCount == 0 || instanceCount == 0) return;
    record(command::Draw{vertexStart, vertexCount, instanceCount});
  }

  bool encodeIndexedDraw(int indexCount, IndexType indexType,
                         const std::shared_ptr<Buffer>& indexBuffer, std::size_t indexBufferOffset,
                         int instanceCount) override {
    auto glBuffer = std::dynamic_pointer_cast<GlBuffer>(indexBuffer);
    // Unlike a vertex buffer, the index buffer may not be null, and this is checked even for a
    // draw that the next line drops as empty.
    if (!glBuffer) return false;
    if (indexCount == 0 || instanceCount == 0) return true;
    record(command::DrawIndexed{indexCount, indexType, std::move(glBuffer), indexBufferOffset,
                                instanceCount});
    return true;
  }

  // Appends to the last pass of the command buffer, whichever encoder calls, so one encoder must
  // be done recording before the next pass begins.
  void record(Command command) { commandBuffer_.pass().commands.push_back(std::move(command)); }

  GlCommandBuffer& commandBuffer_;  // kept alive by the checked encoder
};

// Null for a missing texture, one of another type, or one made without render-target usage.
// beginPass() therefore looks at the descriptor again to tell an absent depth texture, which is
// fine, from a refused one.
std::shared_ptr<GlTexture> attachment(const std::shared_ptr<Texture>& texture) {
  auto glTexture = std::dynamic_pointer_cast<GlTexture>(texture);
  if (!glTexture || !(glTexture->descriptor().usage & textureUsageRenderTarget)) return nullptr;
  return glTexture;
}

}  // namespace

std::shared_ptr<RenderCommandEncoder> GlCommandBuffer::beginPass(
    const RenderPassDescriptor& descriptor) {
  auto color = attachment(descriptor.color.texture);
  auto depth = attachment(descriptor.depth.texture);
  if (!color || (descriptor.depth.texture && !depth)) return nullptr;
  // The pass must be in the list before its encoder exists, because the encoder records into
  // passes_.back().
  passes_.push_back({std::move(color), std::move(depth), descriptor, {}});
  return std::make_shared<GlRenderCommandEncoder>(self(), descriptor);
}

std::size_t GlCommandBuffer::stageInline(const void* bytes, std::size_t length) {
  const std::size_t alignment = context_->limits().uniformAlignment;
  // Rounds the current size up to the alignment: with 300 bytes held and an alignment of 256, (300
  // + 255) / 256 * 256 gives 512. Bytes 300 to 511 become zero padding.
  lastInline_ = (inlineBytes_.size() + alignment - 1) / alignment * alignment;
  inlineBytes_.resize(lastInline_, '\0');
  inlineBytes_.append(static_cast<const char*>(bytes), length);
  return lastInline_;
}

void GlCommandBuffer::submit() {
  context_->makeCurrent();
  // Completes earlier command buffers that are done; their handlers run here, before errors are
  // cleared, so that GL errors they leave behind are not reported as this commit's.
  context_->poll();
  contextKey_ = context_->currentKey();
  context_->clearErrors();
  {
    BindingGuard guard;
    // Every inline slot is bound as a full constant-slot range.
    if (!inlineBytes_.empty()) inlineBytes_.resize(lastInline_ + constantSlotBytes, '\0');
    // One upload ahead of the passes serves them all, so the offsets from stageInline() hold in
    // this buffer for the whole commit.
    const GLuint staging = context_->stage(inlineBytes_);
    const bool timed = context_->limits().timestamps;
    // Without timestamp support both names stay 0; resultsAvailable() then answers true and the
    // next poll in this context completes the buffer with times of 0.
    if (timed) {
      glGenQueries(2, queries_);
      glQueryCounter(queries_[0], GL_TIMESTAMP);
    }
    GLuint vertexArray = 0;  // no attributes; made per commit because it is per context
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    for (const RecordedPass& pass : passes_) {
      // A pass that fails is reported and skipped; the ones after it still run.
      if (auto problem = executePass(*context_, pass, staging)) report(*problem);
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
  }
  // What the work referred to is no longer needed once GL has the commands.
  passes_.clear();
  inlineBytes_.clear();
  // The frame's time includes presenting it (a blit, or a read-back on a software rasterizer).
  presentDrawables();
  if (queries_[0] != 0) glQueryCounter(queries_[1], GL_TIMESTAMP);
  glFlush();
  if (auto errors = context_->takeErrors()) report(*errors);
  // From here the context shares ownership, which keeps the command buffer alive until it is
  // finished even if the caller lets go of it.
  context_->track(self());
}

// Does nothing unless the work is committed and still outstanding. It finishes every tracked
// command buffer, not just this one, so handlers of others may run inside this call.
void GlCommandBuffer::waitUntilCompleted() {
  if (status() != Status::committed) return;
  context_->makeCurrent();
  context_->finishAll();
}

bool GlCommandBuffer::resultsAvailable() const {
  // The end timestamp is issued last, so it alone is asked for.
  if (queries_[1] == 0) return true;
  GLuint available = GL_FALSE;
  glGetQueryObjectuiv(queries_[1], GL_QUERY_RESULT_AVAILABLE, &available);
  return available == GL_TRUE;
}

// Reading a result blocks until it is there, so callers first check resultsAvailable() or call
// glFinish(). The names are zeroed after deletion, which makes a second call harmless. GL counts
// nanoseconds: 2,500,000,000 becomes 2.5 seconds.
void GlCommandBuffer::readTimes() {
  if (queries_[1] == 0) return;
  GLuint64 start = 0, end = 0;
  glGetQueryObjectui64v(queries_[0], GL_QUERY_RESULT, &start);
  glGetQueryObjectui64v(queries_[1], GL_QUERY_RESULT, &end);
  glDeleteQueries(2, queries_);
  queries_[0] = queries_[1] = 0;
  gpuStart_ = static_cast<double>(start) * 1e-9;
  gpuEnd_ = static_cast<double>(end) * 1e-9;
}

void GlCommandBuffer::finish() {
  queries_[0] = queries_[1] = 0;  // unread ones belong to a context that is not current
  complete();
}

std::shared_ptr<CommandBuffer> GlCommandQueue::makeCommandBuffer() {
  context_->makeCurrent();
  // Making a command buffer also collects finished ones, so completion handlers may run before
  // this returns.
  context_->poll();
  return std::make_shared<GlCommandBuffer>(context_);
}

}  // namespace ximo::gpu::gl
