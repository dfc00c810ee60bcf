// Recording encoder calls into a command buffer, and committing it: inline bytes go up in one
// staging upload, the passes run between two GL_TIMESTAMP queries, and the drawables are presented.
#include "gpu/gl/GlCommandBuffer.h"

#include "gpu/EncoderRules.h"
#include "gpu/gl/GlShaderCompiler.h"
#include "gpu/gl/GlState.h"

namespace ximo::gpu::gl {

namespace {

class GlRenderCommandEncoder final : public RenderCommandEncoder {
 public:
  explicit GlRenderCommandEncoder(std::shared_ptr<GlCommandBuffer> commandBuffer)
      : commandBuffer_(std::move(commandBuffer)) {}
  ~GlRenderCommandEncoder() override {
    if (open_) commandBuffer_->endEncoding();
  }

  void setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& pipeline) override {
    if (!usable("setRenderPipelineState")) return;
    auto state = std::dynamic_pointer_cast<GlRenderPipelineState>(pipeline);
    if (!state) return report("setRenderPipelineState: not a pipeline of this backend");
    hasPipeline_ = true;
    record(command::Pipeline{std::move(state)});
  }

  void setDepthStencilState(const std::shared_ptr<DepthStencilState>& state) override {
    if (!usable("setDepthStencilState")) return;
    auto glState = std::dynamic_pointer_cast<GlDepthStencilState>(state);
    if (state && !glState) return report("setDepthStencilState: not a state of this backend");
    record(command::Depth{std::move(glState)});
  }

  void setVertexBytes(const void* bytes, std::size_t length, int slot) override {
    setBytes("setVertexBytes", false, bytes, length, slot);
  }
  void setFragmentBytes(const void* bytes, std::size_t length, int slot) override {
    setBytes("setFragmentBytes", true, bytes, length, slot);
  }

  void setVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset,
                       int slot) override {
    if (!usable("setVertexBuffer")) return;
    if (auto problem = checkBuffer("setVertexBuffer", buffer.get(), offset, slot)) {
      return report(*problem);
    }
    auto glBuffer = std::dynamic_pointer_cast<GlBuffer>(buffer);
    if (buffer && !glBuffer) return report("setVertexBuffer: not a buffer of this backend");
    record(command::Slot{false, slot, std::move(glBuffer), offset, false});
  }

  void setFragmentTexture(const std::shared_ptr<Texture>& texture, int slot) override {
    if (!usable("setFragmentTexture")) return;
    if (auto problem = checkTextureSlot(slot)) return report(*problem);
    auto glTexture = std::dynamic_pointer_cast<GlTexture>(texture);
    if (texture && !glTexture) return report("setFragmentTexture: not a texture of this backend");
    record(command::Texture{slot, std::move(glTexture)});
  }

  void drawPrimitives(PrimitiveType, int vertexStart, int vertexCount, int instanceCount) override {
    if (!usable("drawPrimitives") || !drawable("drawPrimitives")) return;
    if (auto problem = checkDraw(vertexStart, vertexCount, instanceCount)) return report(*problem);
    if (vertexCount == 0 || instanceCount == 0) return;
    record(command::Draw{vertexStart, vertexCount, instanceCount});
  }

  void drawIndexedPrimitives(PrimitiveType, int indexCount, IndexType indexType,
                             const std::shared_ptr<Buffer>& indexBuffer,
                             std::size_t indexBufferOffset, int instanceCount) override {
    if (!usable("drawIndexedPrimitives") || !drawable("drawIndexedPrimitives")) return;
    if (auto problem = checkIndexedDraw(indexCount, indexType, indexBuffer.get(), indexBufferOffset,
                                        instanceCount)) {
      return report(*problem);
    }
    auto glBuffer = std::dynamic_pointer_cast<GlBuffer>(indexBuffer);
    if (!glBuffer) return report("drawIndexedPrimitives: not a buffer of this backend");
    if (indexCount == 0 || instanceCount == 0) return;
    record(command::DrawIndexed{indexCount, indexType, std::move(glBuffer), indexBufferOffset,
                                instanceCount});
  }

  void endEncoding() override {
    if (!usable("endEncoding")) return;
    open_ = false;
    commandBuffer_->endEncoding();
  }

 private:
  // False once the encoder has ended, or its command buffer has been committed.
  bool usable(const char* call) {
    if (open_ && !commandBuffer_->encoding()) open_ = false;
    if (!open_) report(std::string(call) + " after endEncoding");
    return open_;
  }
  bool drawable(const char* call) {
    if (!hasPipeline_) report(std::string(call) + " without a pipeline");
    return hasPipeline_;
  }
  void report(std::string problem) { commandBuffer_->report(std::move(problem)); }
  void record(Command command) { commandBuffer_->pass().commands.push_back(std::move(command)); }

  void setBytes(const char* call, bool fragment, const void* bytes, std::size_t length, int slot) {
    if (!usable(call)) return;
    if (auto problem = checkBytes(call, length, slot)) return report(*problem);
    if (!bytes && length > 0) return report(std::string(call) + ": no bytes");
    const std::size_t offset = commandBuffer_->stageInline(bytes, length);
    record(command::Slot{fragment, slot, nullptr, offset, true});
  }

  std::shared_ptr<GlCommandBuffer> commandBuffer_;
  bool open_ = true;
  bool hasPipeline_ = false;
};

std::shared_ptr<GlTexture> attachment(const std::shared_ptr<Texture>& texture) {
  auto glTexture = std::dynamic_pointer_cast<GlTexture>(texture);
  if (!glTexture || !(glTexture->descriptor().usage & textureUsageRenderTarget)) return nullptr;
  return glTexture;
}

}  // namespace

std::shared_ptr<RenderCommandEncoder> GlCommandBuffer::makeRenderCommandEncoder(
    const RenderPassDescriptor& descriptor) {
  if (status_ != Status::notCommitted || encoding_ || checkRenderPass(descriptor)) return nullptr;
  auto color = attachment(descriptor.color.texture);
  auto depth = attachment(descriptor.depth.texture);
  if (!color || (descriptor.depth.texture && !depth)) return nullptr;
  passes_.push_back({std::move(color), std::move(depth), descriptor, {}});
  encoding_ = true;
  return std::make_shared<GlRenderCommandEncoder>(shared_from_this());
}

void GlCommandBuffer::presentDrawable(const std::shared_ptr<Drawable>& drawable) {
  if (status_ == Status::notCommitted && drawable) drawables_.push_back(drawable);
}

void GlCommandBuffer::addCompletedHandler(CompletedHandler handler) {
  if (!handler) return;
  if (status_ == Status::completed || status_ == Status::error) {
    handler(*this);
    return;
  }
  handlers_.push_back(std::move(handler));
}

std::size_t GlCommandBuffer::stageInline(const void* bytes, std::size_t length) {
  const std::size_t alignment = context_->limits().uniformAlignment;
  lastInline_ = (inlineBytes_.size() + alignment - 1) / alignment * alignment;
  inlineBytes_.resize(lastInline_, '\0');
  inlineBytes_.append(static_cast<const char*>(bytes), length);
  return lastInline_;
}

void GlCommandBuffer::report(std::string problem) {
  if (!problem_) problem_ = std::move(problem);
}

void GlCommandBuffer::commit() {
  if (status_ != Status::notCommitted) return;
  encoding_ = false;
  status_ = Status::committed;
  context_->makeCurrent();
  context_->poll();
  contextKey_ = context_->currentKey();
  context_->clearErrors();
  {
    BindingGuard guard;
    // Every inline slot is bound as a full constant-slot range.
    if (!inlineBytes_.empty()) inlineBytes_.resize(lastInline_ + constantSlotBytes, '\0');
    const GLuint staging = context_->stage(inlineBytes_);
    const bool timed = context_->limits().timestamps;
    if (timed) {
      glGenQueries(2, queries_);
      glQueryCounter(queries_[0], GL_TIMESTAMP);
    }
    GLuint vertexArray = 0;  // no attributes; made per commit because it is per context
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    for (const RecordedPass& pass : passes_) {
      if (auto problem = executePass(*context_, pass, staging)) report(*problem);
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    if (timed) glQueryCounter(queries_[1], GL_TIMESTAMP);
  }
  glFlush();
  if (auto errors = context_->takeErrors()) report(*errors);
  // What the work referred to is no longer needed once GL has the commands.
  passes_.clear();
  inlineBytes_.clear();
  for (const auto& drawable : drawables_) drawable->present();
  drawables_.clear();
  context_->track(shared_from_this());
}

void GlCommandBuffer::waitUntilCompleted() {
  if (status_ != Status::committed) return;
  context_->makeCurrent();
  context_->finishAll();
}

bool GlCommandBuffer::resultsAvailable() const {
  if (queries_[1] == 0) return true;
  GLuint available = GL_FALSE;
  glGetQueryObjectuiv(queries_[1], GL_QUERY_RESULT_AVAILABLE, &available);
  return available == GL_TRUE;
}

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
  status_ = problem_ ? Status::error : Status::completed;
  error_ = problem_;
  auto handlers = std::move(handlers_);
  handlers_.clear();
  for (auto& handler : handlers) handler(*this);
}

std::shared_ptr<CommandBuffer> GlCommandQueue::makeCommandBuffer() {
  context_->makeCurrent();
  context_->poll();
  return std::make_shared<GlCommandBuffer>(context_);
}

}  // namespace ximo::gpu::gl
