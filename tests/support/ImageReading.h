// Decoding an image file the program or the painter wrote, for tests that look at its pixels.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ximo::testing {

// 8-bit pixels, rows top to bottom, `components` bytes a pixel.
struct Image {
  int width = 0, height = 0;
  int channels = 0;    // as stored in the file
  int components = 0;  // as decoded
  std::vector<unsigned char> pixels;
  std::string failure;  // why the file did not decode

  bool decoded() const { return !pixels.empty(); }
  const unsigned char* at(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * components;
  }
};

// Decodes a PNG or JPEG file into `components` (1 to 4) bytes a pixel; empty pixels and the
// decoder's reason when it cannot.
Image readImage(const std::filesystem::path& file, int components);

}  // namespace ximo::testing
