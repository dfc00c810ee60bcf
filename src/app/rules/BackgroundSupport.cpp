// The background's support rule by session.
#include "app/rules/BackgroundSupport.h"

namespace ximo {

// Tests for an X11 display first, then looks for GNOME anywhere in a Wayland session's desktop
// string, so "ubuntu:GNOME" is refused too.
std::optional<std::string> backgroundUnsupportedReason(const DesktopSession& session) {
  if (!session.x11Display) return "桌面背景需要 X11：这个会话既不是 X11 也没有 XWayland。";
  if (session.waylandDisplay && session.currentDesktop.find("GNOME") != std::string::npos)
    return "GNOME 的 Wayland 会话不允许应用放置桌面背景；在“GNOME on Xorg”会话里可以使用。";
  return std::nullopt;
}

}  // namespace ximo
