// Reading a whole file into memory, with the platform's own error when that fails.
#pragma once

#include <filesystem>
#include <string>

namespace ximo {

// The file's bytes. Throws std::system_error carrying errno's message and the path (a missing file,
// a directory, a read error).
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace ximo
