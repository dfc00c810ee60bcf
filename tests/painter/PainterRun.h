// Shared by the painter's tests: where the painted files are, reading them, and painting a part
// of them again into a temporary folder to compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageReading.h"
#include "TemporaryFolder.h"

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

// A painted picture, decoded into `components` bytes a pixel.
inline ximo::testing::Image paintedImage(const std::string& name, int components) {
  return ximo::testing::readImage(resourceDir() / name, components);
}

// Runs the painter for one part into a temporary folder and checks that each named file comes
// out with the same bytes as the built one.
inline void expectSameBytesWhenPaintedAgain(const std::string& part,
                                            const std::vector<std::string>& names) {
  const ximo::testing::TemporaryFolder again("painter-" + part);
  const std::string command =
      "'" + painterExecutable().string() + "' '" + again.path().string() + "' " + part;
  ASSERT_EQ(std::system(command.c_str()), 0) << "the painter failed";
  for (const std::string& name : names) {
    const auto built = fileBytes(resourceDir() / name);
    ASSERT_FALSE(built.empty()) << name;
    EXPECT_TRUE(built == fileBytes(again / name)) << name << " differs";
  }
}

}  // namespace ximo::painter::testing
