// The platform rule.
#include "app/platform/PlatformChoice.h"

namespace ximo {

PlatformChoice choosePlatform(const Session& session) {
  const std::string& chosen = session.chosenPlatform;
  if (!chosen.empty()) {
    if (chosen.starts_with("xcb")) {
      return {"", session.x11Display ? DisplayServer::x11 : DisplayServer::missing};
    }
    // Qt's Wayland platform falls back to the socket "wayland-0" when none is named.
    if (chosen.starts_with("wayland")) return {"", DisplayServer::wayland};
    return {"", DisplayServer::unchecked};
  }
  if (session.x11Display) return {"xcb", DisplayServer::x11};
  if (session.waylandDisplay) return {"wayland", DisplayServer::wayland};
  return {"", DisplayServer::missing};
}

}  // namespace ximo
