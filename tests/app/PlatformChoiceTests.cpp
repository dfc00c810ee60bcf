// The platform rule: X11 wherever a display is set (XWayland included) unless the user chose,
// native Wayland without one, and nothing to connect to without either.
#include <gtest/gtest.h>

#include "app/platform/PlatformChoice.h"

namespace ximo {
namespace {

TEST(PlatformChoice, PrefersX11AndLeavesTheUsersChoice) {
  struct Case {
    Session session;
    std::string platform;
    DisplayServer server;
  };
  const Case cases[] = {
      {{"", true, false}, "xcb", DisplayServer::x11},
      {{"", true, true}, "xcb", DisplayServer::x11},  // a Wayland session with XWayland
      {{"", false, true}, "wayland", DisplayServer::wayland},
      {{"", false, false}, "", DisplayServer::missing},
      {{"wayland", true, true}, "", DisplayServer::wayland},
      {{"wayland-egl", false, false}, "", DisplayServer::wayland},
      {{"xcb", true, true}, "", DisplayServer::x11},
      {{"xcb", false, true}, "", DisplayServer::missing},
      {{"offscreen", false, false}, "", DisplayServer::unchecked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session.chosenPlatform + " x11=" + std::to_string(c.session.x11Display) +
                 " wayland=" + std::to_string(c.session.waylandDisplay));
    const PlatformChoice choice = choosePlatform(c.session);
    EXPECT_EQ(choice.platform, c.platform);
    EXPECT_EQ(choice.server, c.server);
  }
}

}  // namespace
}  // namespace ximo
