// Shared by the front and the back end.
// PNG encoding with libpng at compression level 1 (about 0.1 s for 1400 × 700).
#include "render/PngWriter.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

#include "render/TankError.h"

namespace ximo {

namespace {

// One row from premultiplied BGRA to straight RGBA.
void convertRow(const std::uint8_t* source, std::uint8_t* target, int width) {
  for (int x = 0; x < width; ++x, source += 4, target += 4) {
    const unsigned alpha = source[3];
    // Opaque pixels need no division, and alpha 0 would divide by zero, so fully transparent
    // pixels become zero in all channels.
    if (alpha == 255 || alpha == 0) {
      target[0] = alpha ? source[2] : 0;
      target[1] = alpha ? source[1] : 0;
      target[2] = alpha ? source[0] : 0;
    } else {
      auto straight = [alpha](unsigned c) {
        // Adding alpha / 2 rounds to nearest: c = 64 at alpha 128 gives 16384 / 128 = 128. The cap
        // catches a colour larger than its alpha, which would otherwise wrap in eight bits.
        return static_cast<std::uint8_t>(std::min(255u, (c * 255 + alpha / 2) / alpha));
      };
      target[0] = straight(source[2]);
      target[1] = straight(source[1]);
      target[2] = straight(source[0]);
    }
    target[3] = static_cast<std::uint8_t>(alpha);
  }
}

// Closes the file if an exception leaves writePng early, such as a failed allocation in encode.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Encodes into an open file; false when libpng reports an error.
bool encode(std::FILE* file, std::span<const std::uint8_t> bgra, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  // A libpng error in any later call jumps back here with a non-zero result, so both failures
  // share one cleanup. The row buffer is built before this point, so the jump skips no constructor
  // and the return still frees it.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // One row buffer serves the whole picture, so each row must be written before the next is
    // converted.
    convertRow(bgra.data() + stride * static_cast<std::size_t>(y), row.data(), width);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void writePng(const std::filesystem::path& file, std::span<const std::uint8_t> bgra, int width,
              int height) {
  // The sign test comes first, since a negative size would turn huge in the casts. The exact
  // length matters because encode reads the rows without bounds checks.
  if (width <= 0 || height <= 0 ||
      bgra.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw TankError(tankMessage::saveImageFailed);
  }
  std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(file.c_str(), "wb"));
  if (!handle) throw TankError(tankMessage::saveImageFailed);
  const bool encoded = encode(handle.get(), bgra, width, height);
  // Closing flushes buffered bytes, so a full disk may show up only here. The handle is released
  // first so that FileCloser does not close the file again.
  const bool closed = std::fclose(handle.release()) == 0;
  if (!encoded || !closed) throw TankError(tankMessage::writePreviewFailed);
}

}  // namespace ximo
