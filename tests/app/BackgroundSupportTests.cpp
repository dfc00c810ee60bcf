// The background's support rule: X11 sessions and Wayland sessions with XWayland, except GNOME's.
#include <gtest/gtest.h>

#include "app/rules/BackgroundSupport.h"

namespace ximo {
namespace {

TEST(BackgroundSupport, X11AndXWaylandOutsideGnome) {
  struct Case {
    DesktopSession session;
    bool supported;
  };
  const Case cases[] = {
      {{"XFCE", true, false}, true},
      {{"GNOME", true, false}, true},  // GNOME on Xorg
      {{"", true, false}, true},       // a bare window manager
      {{"KDE", true, true}, true},     // KWin's Wayland session, through XWayland
      {{"sway", true, true}, true},
      {{"GNOME", true, true}, false},
      {{"ubuntu:GNOME", true, true}, false},
      {{"KDE", false, true}, false},  // no XWayland
      {{"", false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session.currentDesktop + " x11=" + std::to_string(c.session.x11Display) +
                 " wayland=" + std::to_string(c.session.waylandDisplay));
    const auto reason = backgroundUnsupportedReason(c.session);
    EXPECT_EQ(!reason, c.supported);
    EXPECT_NE(reason.value_or("x"), "");
  }
}

}  // namespace
}  // namespace ximo
