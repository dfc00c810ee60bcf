// Probing the X server through xcb and the Wayland compositor through its socket.
#include "app/platform/DisplayConnection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <xcb/xcb.h>

#include "app/platform/PlatformChoice.h"

namespace ximo {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool x11Accepts() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool accepted = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return accepted;
}

bool waylandAccepts() {
  std::string name = environment("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  const std::string path = name.front() == '/' ? name : environment("XDG_RUNTIME_DIR") + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool accepted =
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socket);
  return accepted;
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
      if (!x11Accepts()) return false;
      break;
    case DisplayServer::wayland:
      if (!waylandAccepts()) return false;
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
