// Shared by the painter's tests: where the painted files are, reading them, and painting a part
// of them again into a scratch directory to compare.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ximo::painter::testing {

inline std::filesystem::path resourceDir() {
  return XIMO_RESOURCE_DIR;
}

// The painter executable sits in the build tree next to the resource directory's parent.
inline std::filesystem::path painterExecutable() {
  return resourceDir().parent_path() / "tools" / "painter" / "ximo_painter";
}

inline std::vector<unsigned char> fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the painter for one part into a fresh scratch directory and returns that directory
// (empty on failure).
inline std::filesystem::path paintAgain(const std::string& part) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("ximo-painter-" + part + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string command =
      "'" + painterExecutable().string() + "' '" + dir.string() + "' " + part;
  if (std::system(command.c_str()) != 0) return {};
  return dir;
}

}  // namespace ximo::painter::testing
