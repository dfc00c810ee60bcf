// The GL texture loader: JPEG or PNG files decoded to RGBA8, image row 0 uploaded as texture row 0
// (so uv (0, 0) is the image's top-left), mipmaps generated, labelled with the file name.
#include "gpu/gl/GlTextureLoader.h"

#include <algorithm>

#include "gpu/ImageFile.h"

namespace ximo::gpu::gl {

namespace {

// Row 0 of the result is the image's last row.
void flipRows(DecodedImage& image) {
  // Bytes in one tightly packed row of four-byte pixels; a width of 3 gives 12.
  const std::size_t row = static_cast<std::size_t>(image.size.width) * 4;
  // Swaps pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, and row 2 stays. With one
  // row or none the loop does not run.
  for (int top = 0, bottom = image.size.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  }
}

}  // namespace

std::shared_ptr<Texture> GlTextureLoader::newTexture(const std::filesystem::path& file,
                                                     const TextureLoaderOptions& options) {
  DecodedImage image = decodeImageFile(file);
  if (!options.originTopLeft) flipRows(image);

  const TextureDescriptor descriptor{.format = PixelFormat::bgra8Unorm,
                                     .width = image.size.width,
                                     .height = image.size.height,
                                     .mipmapped = options.generateMipmaps,
                                     .usage = textureUsageShaderRead,
                                     .storage = StorageMode::shared,
                                     .label = file.filename().string()};
  auto texture = GlTexture::make(context_, descriptor, options.sRGB);
  if (!texture) {
    throw Error("cannot make a " + std::to_string(image.size.width) + " × " +
                std::to_string(image.size.height) + " texture for " + file.string());
  }

  // The GL calls below act on whichever context is current. The throw above comes before any
  // binding is changed here, so it has nothing to restore.
  context_->makeCurrent();
  GLint previousTexture = 0, previousAlignment = 0, previousUnpack = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
  glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &previousUnpack);
  // With an unpack buffer bound, GL would take the pixel pointer below as an offset into that
  // buffer.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  // The decoded rows have no padding. Under an alignment of 8, a 3-pixel row of 12 bytes would be
  // read as 16 and later rows would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, texture->name());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.size.width, image.size.height, GL_RGBA,
                  GL_UNSIGNED_BYTE, image.rgba.data());
  // The smaller levels are computed from level 0, so this has to follow the upload.
  if (options.generateMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(previousUnpack));
  return texture;
}

}  // namespace ximo::gpu::gl
