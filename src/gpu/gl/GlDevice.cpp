// The GL device: factories for queues, buffers, textures, states, pipelines, libraries and the
// texture loader, and the device on the caller's current context.
#include "gpu/gl/GlDevice.h"

#include <EGL/egl.h>

#include "gpu/ShaderLibrary.h"
#include "gpu/gl/GlBackend.h"
#include "gpu/gl/GlCommandBuffer.h"
#include "gpu/gl/GlPipeline.h"
#include "gpu/gl/GlResources.h"
#include "gpu/gl/GlTextureLoader.h"

namespace ximo::gpu::gl {

namespace {

// Hands the one shared context to the objects that need GL, so the context can outlive the device:
// a queue, for instance, holds its own reference.
class GlDevice final : public Device {
 public:
  explicit GlDevice(std::shared_ptr<Context> context) : context_(std::move(context)) {}
  // Command buffers still on the GPU complete now, so their handlers run.
  ~GlDevice() override {
    // finishAll() calls glFinish() and reads queries, which act on the current context, so this
    // must come first.
    context_->makeCurrent();
    context_->finishAll();
  }

  std::string name() const override { return context_->renderer(); }
  std::shared_ptr<CommandQueue> makeCommandQueue() override {
    return std::make_shared<GlCommandQueue>(context_);
  }
  std::shared_ptr<Buffer> makeBuffer(const void* bytes, std::size_t length,
                                     const std::string& label) override {
    return GlBuffer::make(context_, bytes, length, label);
  }
  std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor) override {
    return GlTexture::make(context_, descriptor);
  }
  std::shared_ptr<DepthStencilState> makeDepthStencilState(
      const DepthStencilDescriptor& descriptor) override {
    // Takes only the descriptor: the state is plain GL settings applied during a pass, with no
    // need of the context here.
    return std::make_shared<GlDepthStencilState>(descriptor);
  }
  std::shared_ptr<RenderPipelineState> makeRenderPipelineState(
      const RenderPipelineDescriptor& descriptor) override {
    return std::make_shared<GlRenderPipelineState>(context_, descriptor);
  }
  std::shared_ptr<Library> makeLibrary(const std::filesystem::path& file) override {
    return std::make_shared<SourceLibrary>(readShaderLibrary(file));
  }
  std::shared_ptr<TextureLoader> makeTextureLoader() override {
    return std::make_shared<GlTextureLoader>(context_);
  }

 private:
  std::shared_ptr<Context> context_;
};

// The caller's context: made current by the caller, identified by its callback.
class CallerContext final : public Context {
 public:
  explicit CallerContext(CurrentContext identify) : identify_(std::move(identify)) {}
  // Has to happen in this destructor, not the base's: finishAll() calls currentKey(), which is
  // pure virtual in Context and gone once this part is destroyed. The caller must have the context
  // current at that point.
  ~CallerContext() override { destroyObjects(); }
  bool start() { return initialize(); }
  // Nothing to switch, so the caller must have the right context current whenever it uses the
  // device or lets go of its objects.
  void makeCurrent() override {}
  const void* currentKey() const override {
    // Without a callback the EGL handle is the key, so contexts made through another API need the
    // callback to be told apart.
    return identify_ ? identify_() : static_cast<const void*>(eglGetCurrentContext());
  }

 private:
  CurrentContext identify_;
};

}  // namespace

std::shared_ptr<Device> makeGlDevice(std::shared_ptr<Context> context) {
  return std::make_shared<GlDevice>(std::move(context));
}

std::shared_ptr<Device> makeDeviceForCurrentContext(CurrentContext currentContext) {
  auto context = std::make_shared<CallerContext>(std::move(currentContext));
  // A context that fails the checks gives a null device.
  if (!context->start()) return nullptr;
  return makeGlDevice(std::move(context));
}

}  // namespace ximo::gpu::gl
