// Reading a whole file into memory, with the platform's own error when that fails, and never more
// than its reader expects.
#pragma once

#include <filesystem>
#include <string>

namespace ximo {

// The file's bytes. Throws std::system_error that names the file in Chinese and carries errno's
// message (a missing file, a directory or anything else that is not a regular file, a read error;
// EFBIG for a file over `maxBytes`, refused before anything of it is read).
std::string readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Limits for the readers: a few times the largest file of each kind that the program ships.
namespace fileLimit {
inline constexpr std::size_t megabyte = std::size_t(1) << 20;
inline constexpr std::size_t settings = 4 * megabyte;
inline constexpr std::size_t image = 4 * megabyte;
inline constexpr std::size_t swimmerMesh = 16 * megabyte;
inline constexpr std::size_t strokeData = megabyte / 4;
inline constexpr std::size_t shaderLibrary = megabyte / 4;
}  // namespace fileLimit

}  // namespace ximo
