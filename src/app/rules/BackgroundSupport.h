// Whether this desktop session lets the live desktop background place itself. It is an X11
// window of the desktop type below all others: in an X11 session, and in a Wayland session that
// runs X11 programs through XWayland and lets them place such windows (KDE, sway). GNOME's Wayland
// session keeps every X11 window among the normal ones, and without XWayland there is no X11.
#pragma once

#include <optional>
#include <string>

namespace ximo {

struct DesktopSession {
  std::string currentDesktop;   // XDG_CURRENT_DESKTOP, e.g. "GNOME" or "ubuntu:GNOME"
  bool x11Display = false;      // DISPLAY is set
  bool waylandDisplay = false;  // WAYLAND_DISPLAY is set
};

// Why the background cannot be placed here, in the user's words; nothing when it can.
std::optional<std::string> backgroundUnsupportedReason(const DesktopSession& session);

}  // namespace ximo
