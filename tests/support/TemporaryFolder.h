// A fresh folder under the system's temporary directory, removed with everything in it at the end
// of its scope: where tests write the files they read back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ximo::testing {

class TemporaryFolder {
 public:
  // The folder is named after `tag` and made at once; throws std::runtime_error when it cannot be.
  explicit TemporaryFolder(std::string_view tag = "test");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes `contents` as the file `name` in the folder; answers its path.
  std::filesystem::path write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

}  // namespace ximo::testing
