// GL buffer and texture storage, texture read-back, and depth state.
#include "gpu/gl/GlResources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ximo::gpu::gl {

namespace {

// Allocates buffers and textures in the device's context, copies texture pixels back to memory and
// applies depth state. Both make functions clear old GL errors, allocate, then check for new ones,
// so a failed allocation deletes its name and yields an empty pointer instead of a half-made
// object. Read-back goes through a temporary framebuffer and turns GL's bottom-up rows into
// top-down ones. The texture functions put back the binding they change, so they can run between
// other GL work.
int mipLevels(const TextureDescriptor& descriptor) {
  if (!descriptor.mipmapped) return 1;
  int levels = 1;
  // Halves the longer side until it reaches 1: 640 by 480 goes 640, 320, 160, 80, 40, 20, 10, 5,
  // 2, 1, which makes 10 levels.
  for (int size = std::max(descriptor.width, descriptor.height); size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace

std::shared_ptr<GlBuffer> GlBuffer::make(std::shared_ptr<Context> context, const void* bytes,
                                         std::size_t length, const std::string& label) {
  // GL takes the size as a signed GLsizeiptr, so a length above PTRDIFF_MAX would turn negative in
  // the cast.
  if (length == 0 || length > static_cast<std::size_t>(PTRDIFF_MAX)) return nullptr;
  context->makeCurrent();
  context->clearErrors();
  std::vector<unsigned char> zeros;
  // glBufferData given a null pointer leaves the contents undefined; passing zeros gives the
  // buffer a known start.
  if (!bytes) {
    zeros.resize(length);
    bytes = zeros.data();
  }
  GLuint name = 0;
  glGenBuffers(1, &name);
  // No draw reads from this target, so the buffers bound for drawing stay bound while this one is
  // filled.
  glBindBuffer(GL_COPY_WRITE_BUFFER, name);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STATIC_DRAW);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  if (context->takeErrors()) {
    glDeleteBuffers(1, &name);
    return nullptr;
  }
  context->label(GL_BUFFER, name, label);
  return std::make_shared<GlBuffer>(std::move(context), name, length);
}

GlBuffer::~GlBuffer() {
  context_->makeCurrent();
  glDeleteBuffers(1, &name_);
}

std::shared_ptr<GlTexture> GlTexture::make(std::shared_ptr<Context> context,
                                           const TextureDescriptor& descriptor, bool sRGB) {
  GLenum internalFormat = 0;
  switch (descriptor.format) {
    case PixelFormat::bgra8Unorm:
      // The storage is RGBA even for a BGRA format; the byte order matters only in transfers,
      // where getBytes asks for GL_BGRA.
      internalFormat = sRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
      break;
    case PixelFormat::depth32Float:
      internalFormat = GL_DEPTH_COMPONENT32F;
      break;
    case PixelFormat::invalid:
      return nullptr;
  }
  const int largest = context->limits().maxTextureSize;
  if (descriptor.width < 1 || descriptor.height < 1 || descriptor.width > largest ||
      descriptor.height > largest) {
    return nullptr;
  }

  context->makeCurrent();
  context->clearErrors();
  // Remembers what the active texture unit has bound, so that making a texture does not change
  // what a later draw samples.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const int levels = mipLevels(descriptor);
  // Allocates the levels without filling them; their contents are undefined until something is
  // uploaded or drawn.
  glTexStorage2D(GL_TEXTURE_2D, levels, internalFormat, descriptor.width, descriptor.height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (context->takeErrors()) {
    glDeleteTextures(1, &name);
    return nullptr;
  }
  context->label(GL_TEXTURE, name, descriptor.label);
  return std::make_shared<GlTexture>(std::move(context), name, descriptor);
}

std::shared_ptr<GlTexture> GlTexture::borrow(std::shared_ptr<Context> context, GLuint name,
                                             const TextureDescriptor& descriptor) {
  auto texture = std::make_shared<GlTexture>(std::move(context), name, descriptor);
  // With this cleared, the destructor returns before it touches the context or the name.
  texture->owned_ = false;
  return texture;
}

GlTexture::~GlTexture() {
  if (!owned_) return;
  context_->makeCurrent();
  glDeleteTextures(1, &name_);
}

void GlTexture::getBytes(void* bytes, std::size_t bytesPerRow, int x, int y, int width,
                         int height) const {
  // An empty rectangle, or one reaching outside the texture, leaves `bytes` untouched, as does a
  // stride shorter than a row.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > descriptor_.width ||
      y + height > descriptor_.height) {
    return;
  }
  const bool depth = descriptor_.format == PixelFormat::depth32Float;
  // Both formats take 4 bytes a pixel: four 8-bit channels, or one 32-bit float of depth.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (bytesPerRow < rowBytes) return;

  context_->makeCurrent();
  GLint previousRead = 0, previousAlignment = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
  glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0,
                         GL_TEXTURE_2D, name_, 0);
  // For depth the framebuffer has no colour attachment, so no colour buffer may be named as the
  // read source.
  glReadBuffer(depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  // Picture row y (from the top) is GL row height - 1 - y. Rows a whole number of pixels apart
  // are read in one call straight into `bytes`, top down where the driver can, else turned over
  // in place; other strides row by row.
  const GLenum format = depth ? GL_DEPTH_COMPONENT : GL_BGRA;
  const GLenum type = depth ? GL_FLOAT : GL_UNSIGNED_BYTE;
  // In a texture 100 high, y = 10 and height = 20 give bottom = 70: GL rows 70 to 89 are read, and
  // row 89 is picture row 10.
  const GLint bottom = descriptor_.height - y - height;
  auto* out = static_cast<unsigned char*>(bytes);
  if (bytesPerRow % 4 == 0) {
    const bool invert = context_->limits().packInvert;
    // GL counts this stride in pixels, hence the multiple of 4: 1040 bytes become 260 pixels. It
    // goes back to 0 after the read, so that later reads are packed tightly again.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / 4));
    if (invert) glPixelStorei(packInvertMesa, GL_TRUE);
    glReadPixels(x, bottom, width, height, format, type, out);
    if (invert) glPixelStorei(packInvertMesa, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (!invert) {
      std::vector<unsigned char> spare(rowBytes);
      // Swaps rows from the outside in: with 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
      // Only rowBytes are moved, so padding between rows is left alone.
      for (int top = 0, low = height - 1; top < low; ++top, --low) {
        unsigned char* upper = out + static_cast<std::size_t>(top) * bytesPerRow;
        unsigned char* lower = out + static_cast<std::size_t>(low) * bytesPerRow;
        std::memcpy(spare.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, spare.data(), rowBytes);
      }
    }
  } else {
    for (int row = 0; row < height; ++row) {
      glReadPixels(x, bottom + height - 1 - row, width, 1, format, type,
                   out + static_cast<std::size_t>(row) * bytesPerRow);
    }
  }

  glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  glDeleteFramebuffers(1, &framebuffer);
}

void GlDepthStencilState::apply() const {
  // GL writes depth only while the depth test is enabled, so a state that always passes but writes
  // still needs the test on, with GL_ALWAYS.
  const bool test = descriptor_.compare != CompareFunction::always || descriptor_.depthWriteEnabled;
  if (!test) {
    glDisable(GL_DEPTH_TEST);
    return;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(descriptor_.compare == CompareFunction::less ? GL_LESS : GL_ALWAYS);
  glDepthMask(descriptor_.depthWriteEnabled ? GL_TRUE : GL_FALSE);
}

}  // namespace ximo::gpu::gl
