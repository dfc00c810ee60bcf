// Whole-file reads through POSIX calls, so that every failure carries errno. The file is opened
// without blocking and read only when it is a regular file: a FIFO or a device in a file's place
// would otherwise hang the reader.
#include "files/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace ximo {

namespace {

[[noreturn]] void fail(int error, const std::filesystem::path& path) {
  throw std::system_error(error, std::generic_category(), "无法读取文件 " + path.string());
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

}  // namespace

std::string readWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail(errno, path);
  Descriptor descriptor{fd};

  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(errno, path);
  if (S_ISDIR(info.st_mode)) fail(EISDIR, path);
  if (!S_ISREG(info.st_mode)) {
    throw std::system_error(EINVAL, std::generic_category(),
                            "无法读取文件 " + path.string() + "（不是普通文件）");
  }

  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    const std::size_t kilobytes = (maxBytes + 1023) / 1024;
    throw std::system_error(EFBIG, std::generic_category(),
                            "无法读取文件 " + path.string() + "（文件过大，超过 " +
                                std::to_string(kilobytes) + " KB）");
  }
  std::string contents;
  if (info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno, path);
    }
    contents.append(chunk, static_cast<std::size_t>(count));
    if (contents.size() > maxBytes) fail(EFBIG, path);  // it grew while being read
  }
  return contents;
}

}  // namespace ximo
