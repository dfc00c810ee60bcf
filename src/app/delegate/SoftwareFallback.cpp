// Starting the program again on Mesa's software rasterizer.
#include "app/delegate/SoftwareFallback.h"

#include <unistd.h>

#include <cstdlib>

namespace ximo {

namespace {

// Set in the retry's environment, so that a retry that fails too gives up.
constexpr const char* retryMarker = "XIMO_SOFTWARE_RETRY";

}  // namespace

bool drawsInSoftware() {
  return std::getenv(retryMarker) != nullptr;
}

void relaunchInSoftware(const std::vector<std::string>& arguments) {
  if (drawsInSoftware() || arguments.empty()) return;
  setenv(retryMarker, "1", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // A version cap is the first driver's; the software rasterizer offers its own version.
  unsetenv("MESA_GL_VERSION_OVERRIDE");
  unsetenv("MESA_GLSL_VERSION_OVERRIDE");
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  unsetenv(retryMarker);  // not started: this launch reports the failure itself
}

}  // namespace ximo
