// JPEG and PNG decoding through stb_image, which is compiled into this file only.
#include "gpu/ImageFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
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
    return readWholeFile(path, fileLimit::image);
  } catch (const std::system_error& error) {
    throw Error(error.what());
  }
}

// `reason` is the decoder's own unless given; stb has none before its first failure.
[[noreturn]] void undecodable(const std::filesystem::path& path,
                              const char* reason = stbi_failure_reason()) {
  throw Error("无法解码图像文件 " + path.string() +
              "（应为 PNG 或 JPEG 图像）: " + (reason ? reason : "未知原因"));
}

int byteCount(std::string_view bytes, const std::filesystem::path& path) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw Error("无法解码图像文件 " + path.string() + "：文件过大");
  }
  return static_cast<int>(bytes.size());
}

// Whether a JPEG stream's Huffman tables are safe for stb_image 2.27, which (found by fuzzing)
// writes and reads past its tables when a table holds more than 256 codes, and reads garbage
// offsets when a scan uses a table that was never defined. Every table-defining marker anywhere in
// the file is checked (the decoder resynchronises on markers), and the markers are walked in order
// as the decoder reads them to see which tables each scan uses. Files that are no JPEG (as the
// decoder sees it: 0xFF bytes, then 0xD8) pass.
bool jpegTablesSound(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t i = 0;
  while (i < bytes.size() && at(i) == 0xFF) ++i;
  if (i == 0 || i >= bytes.size() || at(i) != 0xD8) return true;
  const std::size_t start = i + 1;

  // A class/id byte and 16 counts per table; counts past the end of the file read as 0.
  const auto tables = [&](std::size_t marker, const std::function<void(int, int)>& defined) {
    const std::size_t length =
        marker + 3 < bytes.size() ? (std::size_t(at(marker + 2)) << 8 | at(marker + 3)) : 0;
    const std::size_t end = std::min(bytes.size(), marker + 2 + std::max<std::size_t>(length, 19));
    for (std::size_t table = marker + 4; table < end;) {
      std::size_t codes = 0;
      for (std::size_t n = 1; n <= 16 && table + n < bytes.size(); ++n) codes += at(table + n);
      if (codes > 256) return false;
      defined(at(table) >> 4, at(table) & 15);
      table += 17 + codes;
    }
    return true;
  };
  for (std::size_t m = start; m + 1 < bytes.size(); ++m) {
    if (at(m) == 0xFF && at(m + 1) == 0xC4 && !tables(m, [](int, int) {})) return false;
  }

  bool dc[16] = {}, ac[16] = {};
  for (i = start; i + 1 < bytes.size();) {
    if (at(i) != 0xFF || at(i + 1) == 0x00 || at(i + 1) == 0xFF ||
        (at(i + 1) >= 0xD0 && at(i + 1) <= 0xD8)) {
      ++i;  // entropy-coded data, a stuffed byte, fill, or a marker without a length
      continue;
    }
    const unsigned char marker = at(i + 1);
    if (marker == 0xD9 || i + 3 >= bytes.size()) return true;
    const std::size_t length = std::size_t(at(i + 2)) << 8 | at(i + 3);
    if (marker == 0xC4) {
      tables(i, [&](int tableClass, int id) { (tableClass == 0 ? dc : ac)[id] = true; });
    } else if (marker == 0xDA && i + 4 < bytes.size()) {  // a scan: its components' tables
      const std::size_t components = at(i + 4);
      const std::size_t spectral = i + 5 + 2 * components;
      if (spectral + 2 >= bytes.size()) return true;
      // A DC refinement scan (successive approximation high bit set) reads no DC table.
      const bool usesDc = at(spectral) == 0 && (at(spectral + 2) >> 4) == 0;
      const bool usesAc = at(spectral + 1) > 0;
      for (std::size_t c = 0; c < components; ++c) {
        const unsigned char selectors = at(i + 6 + 2 * c);
        if ((usesDc && !dc[selectors >> 4]) || (usesAc && !ac[selectors & 15])) return false;
      }
    }
    i += 2 + std::max<std::size_t>(length, 2);
  }
  return true;
}

// Refuses, before stb_image sees them, the JPEG files it would overrun its tables on.
void requireSoundTables(std::string_view bytes, const std::filesystem::path& path) {
  if (!jpegTablesSound(bytes)) undecodable(path, "Huffman 表无效");
}

}  // namespace

DecodedImage decodeImageFile(const std::filesystem::path& path) {
  return decodeImage(readImage(path), path);
}

DecodedImage decodeImage(std::string_view bytes, const std::filesystem::path& path) {
  requireSoundTables(bytes, path);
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
  requireSoundTables(bytes, path);
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), byteCount(bytes, path),
                             &width, &height, &channels)) {
    undecodable(path);
  }
  return {width, height};
}

}  // namespace ximo::gpu
