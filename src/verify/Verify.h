// The headless verify run behind `--verify <directory>`: scripted scenes, model checks and the
// thirteen preview images, on the headless GPU device and a scratch preferences domain.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace ximo {

// Runs the script; throws on a raised error (TankError, gpu::Error, a file or JSON error).
void verify(const std::filesystem::path& directory);

// The one standard-error line for an error: `message("…")` for a TankError (quotes and
// backslashes escaped), the error's own description otherwise.
std::string errorLine(const std::exception& error);

// The verify mode of the entry point: runs verify(), prints the error line on failure, and
// answers the process exit status (0 or 1).
int runVerify(const std::filesystem::path& directory);

}  // namespace ximo
