// Command-line dispatch.
#include "app/CommandLine.h"

namespace ximo {

// The path is taken as given, without checking that it exists; "--verify" alone gives nullopt.
std::optional<std::filesystem::path> verifyDirectory(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3 || arguments[1] != "--verify") return std::nullopt;
  return std::filesystem::path(arguments[2]);
}

}  // namespace ximo
