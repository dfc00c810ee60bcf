// How the verify mode reports a raised error: one line on standard error and exit status 1.
#include <cstdio>

#include "render/TankError.h"
#include "verify/Verify.h"

namespace ximo {

std::string errorLine(const std::exception& error) {
  const auto* tankError = dynamic_cast<const TankError*>(&error);
  if (tankError == nullptr) return error.what();
  std::string line = "message(\"";
  for (char c : tankError->message()) {
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  return line + "\")";
}

int runVerify(const std::filesystem::path& directory) {
  try {
    verify(directory);
    return 0;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", errorLine(error).c_str());
    return 1;
  }
}

}  // namespace ximo
