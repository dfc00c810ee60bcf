// Which window system the tank runs on, decided before Qt picks a platform. Placement, pinning
// and all desktops need X11, so in a Wayland session with XWayland the tank runs on X11 unless the
// user chose a platform; without XWayland it runs natively on Wayland. No display at all is
// answered with one line instead of Qt's abort.
#pragma once

#include <string>

namespace ximo {

// What the session offers, from the environment and the command line.
struct Session {
  std::string chosenPlatform;   // QT_QPA_PLATFORM or Qt's -platform option; empty when not chosen
  bool x11Display = false;      // DISPLAY is set
  bool waylandDisplay = false;  // WAYLAND_DISPLAY is set
};

enum class DisplayServer {
  x11,        // connect to DISPLAY first
  wayland,    // connect to the Wayland socket first
  unchecked,  // a platform of the user's that needs no display server we know of
  missing,    // nothing to connect to
};

struct PlatformChoice {
  std::string platform;  // what to ask Qt for; empty: the user's own choice stands
  DisplayServer server;  // what must accept a connection before Qt is started
};

PlatformChoice choosePlatform(const Session& session);

// The line written on standard error when no display server accepts the tank.
inline constexpr const char* noDisplayMessage =
    "汐沫需要图形桌面会话才能运行：无法连接到显示服务器。";

}  // namespace ximo
