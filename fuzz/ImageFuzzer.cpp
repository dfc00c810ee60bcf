// Fuzzes the image decoder (stb_image, PNG and JPEG only): any bytes give RGBA pixels of the size
// the decoder reports, or the GPU layer's error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gpu/Gpu.h"
#include "gpu/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const ximo::gpu::DecodedImage image =
        ximo::gpu::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (image.size.width <= 0 || image.size.height <= 0) std::abort();
    const std::size_t pixels =
        static_cast<std::size_t>(image.size.width) * static_cast<std::size_t>(image.size.height);
    if (image.rgba.size() != pixels * 4) std::abort();
  } catch (const ximo::gpu::Error&) {
  }
  return 0;
}
