// The GL backend's two presenters (GlBackend.h): into a GL widget's framebuffer, drawn straight
// into its texture at full size and blitted there otherwise; and read back into a picture, one
// frame late through pack buffers that stay mapped.
#include <cstring>
#include <vector>

#include "gpu/Presenter.h"
#include "gpu/gl/GlBackend.h"
#include "gpu/gl/GlBlit.h"
#include "gpu/gl/GlResources.h"
#include "gpu/gl/GlState.h"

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

bool sizedColour(std::shared_ptr<Texture>& colour, Device& device, int width, int height,
                 StorageMode storage) {
  return sized(colour, device,
               {.width = width,
                .height = height,
                .usage = textureUsageRenderTarget | textureUsageShaderRead,
                .storage = storage,
                .label = "canvas drawable"});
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
    if (!sizedColour(colour_, *device_, width, height, StorageMode::private_)) return {};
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

// A frame's colour texture and the pack buffer it is copied into, mapped for good.
struct ReadBackSlot {
  std::shared_ptr<Texture> colour;
  GLuint buffer = 0;
  std::size_t length = 0;
  const unsigned char* mapped = nullptr;
};

// Two slots in turn. Presenting frame n queues the copy of its picture into its slot's pack buffer,
// hands the frame to the rasterizer (a fence and a flush) and then takes frame n - 1 out of its
// buffer: the rasterizer finished it, copy included, while the processor prepared frame n. The
// buffers stay mapped, so taking a frame out waits for that frame's fence alone (a read of the
// texture itself could wait for frame n too: Mesa's llvmpipe keeps a finished frame's texture
// marked as in use until it reuses that frame's slot).
class ReadBackPresenter final : public Presenter,
                                public std::enable_shared_from_this<ReadBackPresenter> {
 public:
  explicit ReadBackPresenter(std::shared_ptr<Device> device) : device_(std::move(device)) {}
  ~ReadBackPresenter() override {
    if (fence_) glDeleteSync(fence_);
    for (ReadBackSlot& slot : slots_) release(slot);
  }

  FrameTargets nextFrame(int width, int height, const PresentSurface&) override {
    if (!sizedDepth(depth_, *device_, width, height)) return {};
    // The slot of the frame still outstanding is not drawn into before it is taken out.
    ReadBackSlot& slot = outstanding_ == &slots_[0] ? slots_[1] : slots_[0];
    if (!sizedColour(slot.colour, *device_, width, height, StorageMode::shared)) return {};
    std::weak_ptr<ReadBackPresenter> self = weak_from_this();
    return {std::make_shared<PresentedDrawable>(slot.colour,
                                                [self, target = &slot](Texture&) {
                                                  if (auto presenter = self.lock())
                                                    presenter->presented(*target);
                                                }),
            depth_};
  }

  Picture picture() const override { return picture_; }

  void settle() override {
    if (!outstanding_) return;
    const ReadBackSlot& slot = *outstanding_;
    outstanding_ = nullptr;
    context().makeCurrent();
    glClientWaitSync(fence_, 0, GL_TIMEOUT_IGNORED);
    glDeleteSync(fence_);
    fence_ = nullptr;
    const int width = slot.colour->width(), height = slot.colour->height();
    const std::size_t bytesPerRow = static_cast<std::size_t>(width) * 4;
    bytes_.resize(bytesPerRow * static_cast<std::size_t>(height));
    // Rows top down, as the driver packed them or turned over here.
    const bool topDown = context().limits().packInvert;
    for (int row = 0; row < height; ++row) {
      const int from = topDown ? row : height - 1 - row;
      std::memcpy(bytes_.data() + bytesPerRow * static_cast<std::size_t>(row),
                  slot.mapped + bytesPerRow * static_cast<std::size_t>(from), bytesPerRow);
    }
    picture_ = {bytes_.data(), width, height, bytesPerRow};
  }

 private:
  Context& context() const { return *dynamic_cast<const GlTexture&>(*slots_[0].colour).context(); }

  // The frame's commands are all issued, in the current context.
  void presented(ReadBackSlot& slot) {
    if (!copyToBuffer(slot)) return;
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    settle();
    outstanding_ = &slot;
    fence_ = fence;
  }

  // Queues the copy of the slot's texture into its pack buffer; false when no buffer can be made.
  bool copyToBuffer(ReadBackSlot& slot) {
    const auto& texture = dynamic_cast<const GlTexture&>(*slot.colour);
    const std::size_t length =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (slot.length != length) {
      release(slot);
      glGenBuffers(1, &slot.buffer);
      glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
      const GLbitfield flags = GL_MAP_READ_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
      glBufferStorage(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(length), nullptr, flags);
      slot.mapped = static_cast<const unsigned char*>(
          glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(length), flags));
      glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
      if (!slot.mapped) {
        release(slot);
        return false;
      }
      slot.length = length;
    }
    BindingGuard guard;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name(),
                           0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const bool invert = texture.context()->limits().packInvert;
    if (invert) glPixelStorei(packInvertMesa, GL_TRUE);
    glReadPixels(0, 0, texture.width(), texture.height(), GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (invert) glPixelStorei(packInvertMesa, GL_FALSE);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return true;
  }

  static void release(ReadBackSlot& slot) {
    if (slot.buffer == 0) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &slot.buffer);
    slot = {.colour = std::move(slot.colour)};
  }

  std::shared_ptr<Device> device_;
  std::shared_ptr<Texture> depth_;
  ReadBackSlot slots_[2];
  const ReadBackSlot* outstanding_ = nullptr;  // drawn, not yet taken out
  GLsync fence_ = nullptr;                     // signalled once outstanding_ is drawn and copied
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
