// The text form of a shader library, shared by every backend: a prelude common to all functions,
// then one section per function, each opened by a line `#pragma function <name> <vertex|fragment>`
// and running to the next such line (or the end of the file).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ximo::gpu {

enum class ShaderStage { vertex, fragment };

struct ShaderFunctionSource {
  std::string name;
  ShaderStage stage = ShaderStage::vertex;
  int firstLine = 1;  // line of the file (from 1) on which `text` starts
  std::string text;   // the lines after the pragma, up to the next pragma line
};

struct ShaderLibrarySource {
  std::string file;     // shown in messages
  std::string prelude;  // starts at line 1 of the file
  std::vector<ShaderFunctionSource> functions;

  // Throws Error("shader library has no function named …") when no section has that name.
  const ShaderFunctionSource& function(std::string_view name) const;
};

// Splits library text. A malformed or repeated pragma throws Error naming file and line.
ShaderLibrarySource parseShaderLibrary(std::string_view text, std::string file);
// Reads and splits a library file; a missing or unreadable file throws Error.
ShaderLibrarySource readShaderLibrary(const std::filesystem::path& path);

std::string_view stageName(ShaderStage stage);

}  // namespace ximo::gpu
