// The text form of a shader library, shared by every backend: a prelude common to all functions,
// then one section per function, each opened by a line `#pragma function <name> <vertex|fragment>`
// and running to the next such line (or the end of the file). A line `#pragma constant-slots
// <slot>…` inside a section marks those buffer slots (0–3) of the function as constant: small and
// read-only, which a backend may serve from faster memory (the GL backend's contract says how).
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
  int firstLine = 1;           // line of the file (from 1) on which `text` starts
  std::string text;            // the lines after the pragma, up to the next pragma line; each
                               // `#pragma constant-slots` line is left empty
  unsigned constantSlots = 0;  // bit s set: buffer slot s is constant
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
