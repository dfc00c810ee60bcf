// The session read from the environment and the command line, and the chosen server probed
// by its backend.
#include "app/platform/DisplayConnection.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/platform/PlatformChoice.h"
#include "app/platform/wayland/WaylandBackend.h"
#include "app/platform/x11/X11Backend.h"

namespace ximo {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Qt's own -platform option (either dash form), as the user's choice.
std::string platformArgument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return argv[i + 1];
    }
  }
  return {};
}

}  // namespace

bool prepareDisplay(int argc, char** argv) {
  Session session;
  session.chosenPlatform = platformArgument(argc, argv);
  if (session.chosenPlatform.empty()) session.chosenPlatform = environment("QT_QPA_PLATFORM");
  session.x11Display = !environment("DISPLAY").empty();
  session.waylandDisplay = !environment("WAYLAND_DISPLAY").empty();

  const PlatformChoice choice = choosePlatform(session);
  switch (choice.server) {
    case DisplayServer::x11:
      if (!x11ServerAccepts()) return false;
      break;
    case DisplayServer::wayland:
      if (!waylandCompositorAccepts()) return false;
      break;
    case DisplayServer::unchecked:
      break;
    case DisplayServer::missing:
      return false;
  }
  if (!choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
  return true;
}

}  // namespace ximo
