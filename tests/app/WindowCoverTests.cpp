// The covering rule used under a compositor: the part of the window on the screen must lie under
// the union of the opaque frames above it; see-through windows and the part off the screen do not
// count.
#include <gtest/gtest.h>

#include "app/platform/WindowCover.h"

namespace ximo {
namespace {

TEST(WindowCover, OnlyTheUnionOfOpaqueFramesCovers) {
  const QRect screen(0, 0, 1440, 900);
  const QRect tank(593, 462, 821, 410);
  struct Case {
    const char* name;
    QRect window;
    std::vector<StackedWindow> above;
    bool covered;
  };
  const Case cases[] = {
      {"nothing above", tank, {}, false},
      {"a full-screen window", tank, {{screen}}, true},
      {"exactly the tank's frame", tank, {{tank}}, true},
      {"one pixel short", tank, {{tank.adjusted(0, 0, -1, 0)}}, false},
      {"two halves together", tank, {{QRect(0, 0, 1000, 900)}, {QRect(1000, 0, 440, 900)}}, true},
      {"two halves with a gap", tank, {{QRect(0, 0, 999, 900)}, {QRect(1000, 0, 440, 900)}}, false},
      {"see-through over all of it", tank, {{screen, false}}, false},
      {"see-through beside an opaque half",
       tank,
       {{QRect(0, 0, 1000, 900)}, {QRect(1000, 0, 440, 900), false}},
       false},
      {"the part off the screen needs no cover",
       QRect(1200, 700, 420, 210),
       {{QRect(1100, 600, 340, 300)}},
       true},
      {"nothing of it on the screen", QRect(1500, 0, 420, 210), {{screen}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coveredByWindowsAbove(c.window, screen, c.above), c.covered) << c.name;
  }
}

}  // namespace
}  // namespace ximo
