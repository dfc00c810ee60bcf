// The GL backend's two presenters (GlBackend.h): into a GL widget's framebuffer, drawn straight
// into its texture at full size and blitted there otherwise; and read back into a picture, one
// frame late.
#include <vector>

#include "gpu/Presenter.h"
#include "gpu/gl/GlBackend.h"
#include "gpu/gl/GlBlit.h"
#include "gpu/gl/GlResources.h"

namespace ximo::gpu::gl {

namespace {

// Keeps `texture` when it already has the size, else makes it afresh; false when it cannot be made.
bool sized(std::shared_ptr<Texture>& texture, Device& device, const TextureDescriptor& descriptor) {
  if (texture && texture->width() == descriptor.width && texture->height() == descriptor.height) {
    return true;
  }
  texture = device.makeTexture(descriptor);
  return texture != nullptr;
}

bool sizedDepth(std::shared_ptr<Texture>& depth, Device& device, int width, int height) {
  return sized(depth, device,
               {.format = PixelFormat::depth32Float,
                .width = width,
                .height = height,
                .usage = textureUsageRenderTarget,
                .storage = StorageMode::private_,
                .label = "canvas depth"});
}

// A drawable whose presenting runs `show`.
class PresentedDrawable final : public Drawable {
 public:
  PresentedDrawable(std::shared_ptr<Texture> texture, std::function<void(Texture&)> show)
      : texture_(std::move(texture)), show_(std::move(show)) {}
  std::shared_ptr<Texture> texture() override { return texture_; }
  void present() override {
    if (show_) show_(*texture_);
  }

 private:
  std::shared_ptr<Texture> texture_;
  std::function<void(Texture&)> show_;
};

class FramebufferPresenter final : public Presenter {
 public:
  explicit FramebufferPresenter(std::shared_ptr<Device> device) : device_(std::move(device)) {}

  FrameTargets nextFrame(int width, int height, const PresentSurface& surface) override {
    if (!sizedDepth(depth_, *device_, width, height)) return {};
    const auto framebuffer = static_cast<unsigned>(surface.name);
    // At full size the frame is drawn straight into the framebuffer's texture: no copy.
    if (width == surface.width && height == surface.height) {
      if (auto direct = framebufferTexture(*depth_, framebuffer, width, height)) {
        colour_.reset();
        return {std::make_shared<PresentedDrawable>(std::move(direct), nullptr), depth_};
      }
    }
    if (!sized(colour_, *device_,
               {.width = width,
                .height = height,
                .usage = textureUsageRenderTarget | textureUsageShaderRead,
                .storage = StorageMode::private_,
                .label = "canvas drawable"})) {
      return {};
    }
    return {std::make_shared<PresentedDrawable>(colour_,
                                                [framebuffer, surface](Texture& picture) {
                                                  blitToFramebuffer(picture, framebuffer,
                                                                    surface.width, surface.height);
                                                }),
            depth_};
  }
  Picture picture() const override { return {}; }
  void settle() override {}

 private:
  std::shared_ptr<Device> device_;
  std::shared_ptr<Texture> depth_, colour_;
};

// Two colour textures in turn: presenting frame n starts its rasterizing and reads frame n - 1,
// which the rasterizer finished while the processor prepared frame n. A frame already finished when
// the next one starts is read then: Mesa's llvmpipe keeps a finished frame's texture marked as in
// use until it reuses that frame's slot, and a read once the next frame is queued can then wait
// for the next frame too.
class ReadBackPresenter final : public Presenter,
                                public std::enable_shared_from_this<ReadBackPresenter> {
 public:
  explicit ReadBackPresenter(std::shared_ptr<Device> device) : device_(std::move(device)) {}
  ~ReadBackPresenter() override {
    if (fence_) glDeleteSync(fence_);
  }

  FrameTargets nextFrame(int width, int height, const PresentSurface&) override {
    if (outstanding_ && finished()) settle();
    if (!sizedDepth(depth_, *device_, width, height)) return {};
    // The texture of the frame still outstanding is not drawn into before it is read.
    std::shared_ptr<Texture>& colour = outstanding_ == colours_[0] ? colours_[1] : colours_[0];
    if (!sized(colour, *device_,
               {.width = width,
                .height = height,
                .usage = textureUsageRenderTarget | textureUsageShaderRead,
                .storage = StorageMode::shared,
                .label = "canvas drawable"})) {
      return {};
    }
    std::weak_ptr<ReadBackPresenter> self = weak_from_this();
    return {std::make_shared<PresentedDrawable>(colour,
                                                [self, colour](Texture&) {
                                                  if (auto presenter = self.lock())
                                                    presenter->presented(colour);
                                                }),
            depth_};
  }

  Picture picture() const override { return picture_; }

  void settle() override {
    if (!outstanding_) return;
    const auto& texture = dynamic_cast<const GlTexture&>(*outstanding_);
    texture.context()->makeCurrent();
    glClientWaitSync(fence_, 0, GL_TIMEOUT_IGNORED);
    glDeleteSync(fence_);
    fence_ = nullptr;
    const std::size_t bytesPerRow = static_cast<std::size_t>(texture.width()) * 4;
    bytes_.resize(bytesPerRow * static_cast<std::size_t>(texture.height()));
    texture.getBytes(bytes_.data(), bytesPerRow, 0, 0, texture.width(), texture.height());
    picture_ = {bytes_.data(), texture.width(), texture.height(), bytesPerRow};
    outstanding_.reset();
  }

 private:
  // Whether the outstanding frame has been drawn, without waiting.
  bool finished() const {
    dynamic_cast<const GlTexture&>(*outstanding_).context()->makeCurrent();
    const GLenum state = glClientWaitSync(fence_, 0, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
  }

  // The frame's commands are all issued, in the current context.
  void presented(const std::shared_ptr<Texture>& texture) {
    // The fence's flush hands this frame to the rasterizer; the frame before has finished by now
    // (or soon), and reading it waits for that frame alone.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    settle();
    outstanding_ = texture;
    fence_ = fence;
  }

  std::shared_ptr<Device> device_;
  std::shared_ptr<Texture> depth_, colours_[2];
  std::shared_ptr<Texture> outstanding_;  // drawn, not yet read
  GLsync fence_ = nullptr;                // signalled once outstanding_ is drawn
  std::vector<unsigned char> bytes_;
  Picture picture_;
};

}  // namespace

std::shared_ptr<Presenter> makeFramebufferPresenter(std::shared_ptr<Device> device) {
  return std::make_shared<FramebufferPresenter>(std::move(device));
}

std::shared_ptr<Presenter> makeReadBackPresenter(std::shared_ptr<Device> device) {
  return std::make_shared<ReadBackPresenter>(std::move(device));
}

}  // namespace ximo::gpu::gl
