// Shared by the painter's tests: where the painted files are, reading them, and painting a part
// of them again into a temporary folder to compare.
#pragma once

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

// Runs the painter for one part into `directory`; false when it fails.
inline bool paintAgain(const std::string& part, const std::filesystem::path& directory) {
  const std::string command =
      "'" + painterExecutable().string() + "' '" + directory.string() + "' " + part;
  return std::system(command.c_str()) == 0;
}

}  // namespace ximo::painter::testing
