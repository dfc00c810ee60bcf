// Shared by the front and the back end.
// The resource directory and the location of a named resource file in it. The directory is a
// value handed to whoever reads resources, so tests can point the renderer at fixture directories.
#pragma once

#include <filesystem>
#include <string_view>

namespace ximo {

class ResourceDirectory {
 public:
  // Found from the running executable: `<exe dir>/resources` (the build tree), then
  // `<exe dir>/../share/ximo` (installed); none when neither is a directory.
  static ResourceDirectory application();
  // The same search from a given executable path.
  static ResourceDirectory forExecutable(const std::filesystem::path& executable);

  // The given directory; none when it is not an existing directory.
  explicit ResourceDirectory(const std::filesystem::path& directory);

  // The directory, or an empty path when there is none.
  const std::filesystem::path& directory() const { return directory_; }
  // The directory with `name` appended as one component (whether or not the file exists).
  // Throws TankError("无法打开应用资源目录。") when there is no directory.
  std::filesystem::path resource(std::string_view name) const;

 private:
  ResourceDirectory() = default;
  std::filesystem::path directory_;
};

}  // namespace ximo
