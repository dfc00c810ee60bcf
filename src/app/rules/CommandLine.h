// What the command line asks for: exactly "--verify" and a path choose the headless verify run;
// "--help" and "--version" are answered on standard output; any other argument that starts with
// "-" (other than "--verify" itself and Qt's own options) is refused with exit status 2; anything
// else starts the tank window.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ximo {

enum class LaunchMode { tank, verify, help, version, unknownOption };

struct Launch {
  LaunchMode mode = LaunchMode::tank;
  std::string argument;  // the verify directory, or the unknown option
};

// The launch the arguments (program path first) ask for.
Launch chooseLaunch(const std::vector<std::string>& arguments);

// Answers help, version and an unknown option on the streams and returns the exit status;
// nothing for the tank and the verify run, which the caller starts.
std::optional<int> answerCommandLine(const Launch& launch, std::ostream& out, std::ostream& err);

}  // namespace ximo
