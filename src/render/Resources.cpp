// Shared by the front and the back end.
// Finding the resource directory beside the executable.
#include "render/Resources.h"

#include <initializer_list>
#include <system_error>

#include "render/TankError.h"

namespace ximo {

namespace {

// Finds the resource directory by trying fixed places relative to the executable, and keeps an
// empty path when none fits. A failed search is therefore silent, and the exception comes only
// when resource is asked for a file. The error_code overload makes an unreadable path count as no
// directory.
bool isDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

ResourceDirectory::ResourceDirectory(const std::filesystem::path& directory) {
  if (isDirectory(directory)) directory_ = directory;
}

ResourceDirectory ResourceDirectory::forExecutable(const std::filesystem::path& executable) {
  const std::filesystem::path folder = executable.parent_path();
  for (const auto& candidate : {folder / "resources", folder / ".." / "share" / "ximo"}) {
    // Normalising removes the "..": for /opt/bin/ximo the second candidate becomes
    // /opt/share/ximo.
    if (isDirectory(candidate)) return ResourceDirectory(candidate.lexically_normal());
  }
  return {};
}

ResourceDirectory ResourceDirectory::application() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return forExecutable(executable);
}

std::filesystem::path ResourceDirectory::resource(std::string_view name) const {
  if (directory_.empty()) throw TankError(tankMessage::resourceDirectoryMissing);
  return directory_ / name;
}

}  // namespace ximo
