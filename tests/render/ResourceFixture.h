// A small but complete resource directory written by tests into a temporary folder: tiny
// backdrops and fish pictures, a three-vertex swimmer, its stroke data and a shader library with
// the ten functions. Tests break single files to check how construction fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TemporaryFolder.h"

namespace ximo::testing {

class ResourceFixture {
 public:
  // Swimmer counts of the fixture's "crawl.bin".
  static constexpr std::uint32_t vertexCount = 3, indexCount = 3, frames = 2;

  ResourceFixture();

  const std::filesystem::path& directory() const { return folder_.path(); }
  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

  void write(const std::string& name, const std::string& bytes) const;
  void remove(const std::string& name) const;
  // The shader library without the named functions.
  void writeLibraryWithout(const std::vector<std::string>& missing) const;

  static std::string swimmerMesh(std::uint32_t vertices, std::uint32_t indices,
                                 std::uint32_t frameCount);
  static std::string strokeData(std::uint32_t frameCount);

 private:
  TemporaryFolder folder_{"resources"};
};

}  // namespace ximo::testing
