// Image decoding with stb_image; the one place the tests compile it.
#define STB_IMAGE_IMPLEMENTATION
#include "ImageReading.h"

#include <stb_image.h>

namespace ximo::testing {

Image readImage(const std::filesystem::path& file, int components) {
  Image image;
  image.components = components;
  unsigned char* pixels =
      stbi_load(file.c_str(), &image.width, &image.height, &image.channels, components);
  // stb_image returns null on failure, so there is nothing to copy or free.
  if (!pixels) {
    image.failure = stbi_failure_reason();
    return image;
  }
  // Sized by the requested components, not the file's channels, because stb_image converts to that
  // count. The copy lets the decoder's buffer be freed below.
  image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height *
                                           static_cast<std::size_t>(components));
  stbi_image_free(pixels);
  return image;
}

}  // namespace ximo::testing
