// JPEG and PNG decoding through stb_image, which is compiled into this file only.
#include "gpu/ImageFile.h"

#include <algorithm>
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

int byteCount(std::string_view bytes, const std::filesystem::path& path) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw Error("无法解码图像文件 " + path.string() + "：文件过大");
  }
  return static_cast<int>(bytes.size());
}

// Whether every Huffman table of a JPEG stream holds at most 256 codes. stb_image 2.27 trusts the
// counts and writes and reads past its tables for more (found by fuzzing), so such files are
// refused before it sees them. The decoder resynchronises on any marker, also inside data it
// skips, so every table-defining marker anywhere in a JPEG (a file that starts with 0xFF bytes and
// then 0xD8, as the decoder sees it) is checked; other files pass.
bool jpegHuffmanTablesFit(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t i = 0;
  while (i < bytes.size() && at(i) == 0xFF) ++i;
  if (i == 0 || i >= bytes.size() || at(i) != 0xD8) return true;
  for (; i + 1 < bytes.size(); ++i) {
    if (at(i) != 0xFF || at(i + 1) != 0xC4) continue;
    const std::size_t length =
        i + 3 < bytes.size() ? (std::size_t(at(i + 2)) << 8 | at(i + 3)) : 0;
    const std::size_t end = std::min(bytes.size(), i + 2 + std::max<std::size_t>(length, 19));
    // A class/id byte and 16 counts per table; counts past the end of the file read as 0.
    for (std::size_t table = i + 4; table < end;) {
      std::size_t codes = 0;
      for (std::size_t n = 1; n <= 16 && table + n < bytes.size(); ++n) codes += at(table + n);
      if (codes > 256) return false;
      table += 17 + codes;
    }
  }
  return true;
}

}  // namespace

DecodedImage decodeImageFile(const std::filesystem::path& path) {
  return decodeImage(readImage(path), path);
}

DecodedImage decodeImage(std::string_view bytes, const std::filesystem::path& path) {
  if (!jpegHuffmanTablesFit(bytes)) {
    throw Error("无法解码图像文件 " + path.string() + "（应为 PNG 或 JPEG 图像）: Huffman 表过大");
  }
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
  if (!jpegHuffmanTablesFit(bytes) ||
      !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), byteCount(bytes, path),
                             &width, &height, &channels)) {
    undecodable(path);
  }
  return {width, height};
}

}  // namespace ximo::gpu
