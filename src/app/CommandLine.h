// Which mode the process runs in: exactly "--verify" and a path choose the headless verify run;
// any other arguments start the tank window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ximo {

// The verify directory when the arguments (program path first) ask for the verify run.
std::optional<std::filesystem::path> verifyDirectory(const std::vector<std::string>& arguments);

}  // namespace ximo
