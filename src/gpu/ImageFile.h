// Reading JPEG and PNG files for the texture loaders, with one set of error messages for every
// backend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace ximo::gpu {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// RGBA8 pixels, rows top to bottom.
struct DecodedImage {
  ImageSize size;
  std::vector<std::uint8_t> rgba;
};

// Both throw Error naming the file for a missing or unreadable file or an image they cannot decode.
DecodedImage decodeImageFile(const std::filesystem::path& path);
// The same for a file's bytes already in memory; `path` names them in errors.
DecodedImage decodeImage(std::string_view bytes, const std::filesystem::path& path);
// Reads only the header.
ImageSize probeImageFile(const std::filesystem::path& path);

}  // namespace ximo::gpu
