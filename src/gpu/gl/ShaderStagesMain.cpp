// ximo_shader_stages <library> <directory>: writes each function of a shader library as the
// complete GLSL the GL backend compiles, to <directory>/<name>.vert or <name>.frag, and prints
// the file names, one a line. Exit status 1 with a message on standard error when it cannot.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "gpu/ShaderSource.h"
#include "gpu/gl/GlShaderCompiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <shader library> <output directory>\n", argv[0]);
    return 1;
  }
  try {
    const auto library = ximo::gpu::readShaderLibrary(argv[1]);
    const std::filesystem::path directory(argv[2]);
    std::filesystem::create_directories(directory);
    for (const auto& function : library.functions) {
      const auto file =
          directory /
          (function.name + (function.stage == ximo::gpu::ShaderStage::vertex ? ".vert" : ".frag"));
      std::ofstream out(file, std::ios::binary);
      out << ximo::gpu::gl::stageSource(library, function);
      if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
      std::printf("%s\n", file.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
