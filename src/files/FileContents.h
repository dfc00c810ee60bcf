// Reading a whole file into memory, with the platform's own error when that fails.
#pragma once

#include <filesystem>
#include <string>

namespace ximo {

// The file's bytes. Throws std::system_error that names the file in Chinese and carries errno's
// message (a missing file, a directory or anything else that is not a regular file, a read error).
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace ximo
