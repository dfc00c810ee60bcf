// GL buffers, textures and depth-stencil states. Each object keeps its device's context alive and
// makes it current before it deletes its GL name.
#pragma once

#include <memory>
#include <string>

#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"

namespace ximo::gpu::gl {

class GlBuffer final : public Buffer {
 public:
  // Empty when GL cannot allocate it.
  static std::shared_ptr<GlBuffer> make(std::shared_ptr<Context> context, const void* bytes,
                                        std::size_t length, const std::string& label);
  GlBuffer(std::shared_ptr<Context> context, GLuint name, std::size_t length)
      : context_(std::move(context)), name_(name), length_(length) {}
  ~GlBuffer() override;
  std::size_t length() const override { return length_; }
  GLuint name() const { return name_; }

 private:
  std::shared_ptr<Context> context_;
  GLuint name_;
  std::size_t length_;
};

class GlTexture final : public Texture {
 public:
  // Immutable storage with all mip levels when mipmapped; sampled linearly with clamp-to-edge.
  // Empty for an invalid descriptor or when GL cannot allocate it.
  static std::shared_ptr<GlTexture> make(std::shared_ptr<Context> context,
                                         const TextureDescriptor& descriptor, bool sRGB = false);
  GlTexture(std::shared_ptr<Context> context, GLuint name, const TextureDescriptor& descriptor)
      : context_(std::move(context)), name_(name), descriptor_(descriptor) {}
  // A texture that someone else owns (the window's framebuffer texture): never deleted here.
  static std::shared_ptr<GlTexture> borrow(std::shared_ptr<Context> context, GLuint name,
                                           const TextureDescriptor& descriptor);
  ~GlTexture() override;

  int width() const override { return descriptor_.width; }
  int height() const override { return descriptor_.height; }
  PixelFormat format() const override { return descriptor_.format; }
  // GL keeps row 0 at the bottom of a rendered picture; the rows come back top to bottom.
  void getBytes(void* bytes, std::size_t bytesPerRow, int x, int y, int width,
                int height) const override;

  GLuint name() const { return name_; }
  const TextureDescriptor& descriptor() const { return descriptor_; }
  const std::shared_ptr<Context>& context() const { return context_; }

 private:
  std::shared_ptr<Context> context_;
  GLuint name_;
  TextureDescriptor descriptor_;
  bool owned_ = true;
};

class GlDepthStencilState final : public DepthStencilState {
 public:
  explicit GlDepthStencilState(const DepthStencilDescriptor& descriptor)
      : descriptor_(descriptor) {}
  // Sets the depth test and writes in the current context.
  void apply() const;

 private:
  DepthStencilDescriptor descriptor_;
};

}  // namespace ximo::gpu::gl
