// JPEG and PNG output through stb_image_write.
#include "common/ImageFile.h"

#include <stdexcept>
#include <string>

#include "common/EdgeBleed.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ximo::painter {

namespace {

void check(int written, const std::filesystem::path& file) {
  // The stb writers return 0 on failure.
  if (!written) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void writeJpeg(const Canvas& canvas, const std::filesystem::path& file, int quality) {
  // Alpha is dropped here, so partly covered pixels come out as if laid over black.
  const auto rgb = canvas.rgb8();
  check(stbi_write_jpg(file.c_str(), canvas.width(), canvas.height(), 3, rgb.data(), quality),
        file);
}

void writePng(const Canvas& canvas, const std::filesystem::path& file) {
  auto rgba = canvas.rgba8();
  // Works on the 8-bit copy, leaving the canvas as it was. Alpha that rounded to 0 counts as
  // transparent too, so such faint pixels also take their neighbours' colour.
  bleedEdgeColors(rgba, canvas.width(), canvas.height());
  check(stbi_write_png(file.c_str(), canvas.width(), canvas.height(), 4, rgba.data(),
                       canvas.width() * 4),
        file);
}

}  // namespace ximo::painter
