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
// refused before it sees them. Anything that is no JPEG passes: the decoder rejects it safely.
bool jpegHuffmanTablesFit(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return true;
  std::size_t i = 2;
  while (i + 1 < bytes.size()) {
    if (at(i) != 0xFF) {  // entropy-coded data after a scan header: look for the next marker
      ++i;
      continue;
    }
    const unsigned char marker = at(i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      i += 2;  // a stuffed byte, or a marker without a length
      continue;
    }
    if (i + 3 >= bytes.size()) return true;
    const std::size_t length = std::size_t(at(i + 2)) << 8 | at(i + 3);
    const std::size_t end = std::min(bytes.size(), i + 2 + length);
    if (marker == 0xC4) {  // define Huffman tables: a class/id byte and 16 counts each
      // Counts past the end of a cut-short file read as 0, as they do for the decoder.
      std::size_t table = i + 4;
      while (table < end) {
        std::size_t codes = 0;
        for (std::size_t n = 1; n <= 16 && table + n < bytes.size(); ++n) codes += at(table + n);
        if (codes > 256) return false;
        table += 17 + codes;
      }
    }
    i += 2 + std::max<std::size_t>(length, 2);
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
