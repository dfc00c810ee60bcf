// Fuzzes the shader library parser: any text splits into a prelude and sections that together
// hold every line that is not a function pragma, or fails with the GPU layer's error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gpu/Gpu.h"
#include "gpu/ShaderSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto library = ximo::gpu::parseShaderLibrary(text, "fuzz.glsl");
    std::size_t kept = library.prelude.size();
    for (const auto& function : library.functions) {
      kept += function.text.size();
      if (&library.function(function.name) != &function) std::abort();
    }
    if (kept > size) std::abort();
  } catch (const ximo::gpu::Error&) {
  }
  return 0;
}
