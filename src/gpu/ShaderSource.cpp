// Splitting a shader library file into its prelude and function sections.
#include "gpu/ShaderSource.h"

#include <system_error>

#include "files/FileContents.h"
#include "gpu/Gpu.h"

namespace ximo::gpu {

namespace {

// Splits on runs of blanks, so indentation and a trailing "\r\n" never end up in a word. The
// results are views into the line's text and are valid only while that text lives; a blank line
// gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) break;
    // The last word may have no blank after it; npos is then clamped to the line's length.
    const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
    result.push_back(line.substr(at, end - at));
    at = end;
  }
  return result;
}

[[noreturn]] void malformed(const std::string& file, int line, const std::string& problem) {
  throw Error(file + ":" + std::to_string(line) + ": " + problem);
}

// The slot bits of a `#pragma constant-slots <slot>…` line.
unsigned constantSlots(const std::vector<std::string_view>& tokens, const std::string& file,
                       int line) {
  if (tokens.size() < 3) malformed(file, line, "expected `#pragma constant-slots <slot>…`");
  unsigned slots = 0;
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    if (tokens[i].size() != 1 || tokens[i][0] < '0' || tokens[i][0] > '3') {
      malformed(file, line, "constant slot \"" + std::string(tokens[i]) + "\" is not 0–3");
    }
    slots |= 1u << (tokens[i][0] - '0');
  }
  return slots;
}

}  // namespace

std::string_view stageName(ShaderStage stage) {
  return stage == ShaderStage::vertex ? "vertex" : "fragment";
}

const ShaderFunctionSource& ShaderLibrarySource::function(std::string_view name) const {
  for (const auto& function : functions) {
    if (function.name == name) return function;
  }
  throw Error("shader library has no function named \"" + std::string(name) + "\"");
}

ShaderLibrarySource parseShaderLibrary(std::string_view text, std::string file) {
  ShaderLibrarySource library;
  library.file = std::move(file);
  std::string* section = &library.prelude;

  int lineNumber = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    // The newline stays part of the line, so appending lines reproduces the text exactly; a last
    // line without one runs to the end.
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::string_view line = text.substr(at, end - at);
    at = end;
    ++lineNumber;

    const auto tokens = words(line);
    if (tokens.size() >= 2 && tokens[0] == "#pragma" && tokens[1] == "constant-slots") {
      if (library.functions.empty()) {
        malformed(library.file, lineNumber, "`#pragma constant-slots` outside a function");
      }
      // Combined with OR, so several such lines in one section add up.
      library.functions.back().constantSlots |= constantSlots(tokens, library.file, lineNumber);
      section->append("\n");
      continue;
    }
    if (tokens.size() < 2 || tokens[0] != "#pragma" || tokens[1] != "function") {
      section->append(line);
      continue;
    }
    if (tokens.size() != 4 || (tokens[3] != "vertex" && tokens[3] != "fragment")) {
      malformed(library.file, lineNumber, "expected `#pragma function <name> <vertex|fragment>`");
    }
    const std::string name(tokens[2]);
    for (const auto& function : library.functions) {
      if (function.name == name)
        malformed(library.file, lineNumber, "function \"" + name + "\" is defined twice");
    }
    library.functions.push_back(
        {.name = name,
         .stage = tokens[3] == "vertex" ? ShaderStage::vertex : ShaderStage::fragment,
         .firstLine = lineNumber + 1,
         .text = {}});
    section = &library.functions.back().text;
  }
  return library;
}

ShaderLibrarySource readShaderLibrary(const std::filesystem::path& path) {
  std::string text;
  try {
    text = readWholeFile(path, fileLimit::shaderLibrary);
  } catch (const std::system_error& error) {
    // Callers then have one exception type to handle for both file and syntax failures.
    throw Error(error.what());
  }
  // Only the file name, without its directories, appears in later parse messages.
  return parseShaderLibrary(text, path.filename().string());
}

}  // namespace ximo::gpu
