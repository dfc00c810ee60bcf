// JPEG and PNG decoding through stb_image, which is compiled into this file only.
#include "gpu/ImageFile.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

#include "files/FileContents.h"
#include "gpu/Gpu.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ximo::gpu {

namespace {

std::string readImage(const std::filesystem::path& path) {
  try {
    return readWholeFile(path);
  } catch (const std::system_error& error) {
    throw Error(error.what());
  }
}

[[noreturn]] void undecodable(const std::filesystem::path& path) {
  throw Error("无法解码图像文件 " + path.string() +
              "（应为 PNG 或 JPEG 图像）: " + stbi_failure_reason());
}

int byteCount(const std::string& bytes, const std::filesystem::path& path) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw Error("无法解码图像文件 " + path.string() + "：文件过大");
  }
  return static_cast<int>(bytes.size());
}

}  // namespace

DecodedImage decodeImageFile(const std::filesystem::path& path) {
  const std::string bytes = readImage(path);
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), byteCount(bytes, path),
                            &width, &height, &channels, 4),
      &stbi_image_free);
  if (!pixels) undecodable(path);

  DecodedImage image{.size = {width, height}, .rgba = {}};
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
  return image;
}

ImageSize probeImageFile(const std::filesystem::path& path) {
  const std::string bytes = readImage(path);
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), byteCount(bytes, path),
                             &width, &height, &channels)) {
    undecodable(path);
  }
  return {width, height};
}

}  // namespace ximo::gpu
