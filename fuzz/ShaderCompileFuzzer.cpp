// Fuzzes shader compilation on the headless GL device: any text as a shader library either fails
// with the GPU layer's error or parses, and each vertex function then compiles and links with
// each fragment function into a pipeline or fails with that error. Slow per input (a real GLSL
// compiler runs), so give it a smaller budget than the parsers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "gpu/Gpu.h"
#include "gpu/ShaderSource.h"
#include "gpu/gl/GlBackend.h"

namespace {

std::shared_ptr<ximo::gpu::Device> device;
std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  device = ximo::gpu::gl::systemDefaultDevice();
  if (!device) std::abort();  // the fuzzer needs the headless device
  file = std::filesystem::temp_directory_path() /
         ("ximo-fuzz-shaders-" + std::to_string(::getpid()) + ".glsl");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ximo::gpu::ShaderLibrarySource parsed;
  try {
    parsed = ximo::gpu::parseShaderLibrary(text, "fuzz.glsl");
  } catch (const ximo::gpu::Error&) {
    return 0;
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(size));
  try {
    const auto library = device->makeLibrary(file);
    for (const auto& vertex : parsed.functions) {
      if (vertex.stage != ximo::gpu::ShaderStage::vertex) continue;
      for (const auto& fragment : parsed.functions) {
        if (fragment.stage != ximo::gpu::ShaderStage::fragment) continue;
        try {
          device->makeRenderPipelineState({.label = "fuzz",
                                           .vertexFunction = library->makeFunction(vertex.name),
                                           .fragmentFunction = library->makeFunction(fragment.name),
                                           .blend = {}});
        } catch (const ximo::gpu::Error&) {
        }
      }
    }
  } catch (const ximo::gpu::Error&) {
  }
  return 0;
}
