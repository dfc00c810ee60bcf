// The temporary folder: mkdtemp picks a name no other test or run holds.
#include "TemporaryFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace ximo::testing {

TemporaryFolder::TemporaryFolder(std::string_view tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("ximo-" + std::string(tag) + "-XXXXXX")).string();
  // mkdtemp overwrites the six trailing X in place, so the pattern must end in them and be a
  // mutable string; path_ takes the name only afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal there, so the destructor does not throw.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::string& name,
                                             const std::string& contents) const {
  const auto file = path_ / name;
  // The unnamed stream closes at the semicolon, so the contents are flushed before a caller reads
  // the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
  return file;
}

}  // namespace ximo::testing
