// What the desktop tells the tank window, on virtual X servers under openbox, with and without a
// compositor, and under GNOME's compositor through XWayland: a tank covered by another window
// stops drawing and draws again once uncovered — after its pin has been toggled (which makes Qt
// rewrite the window's event mask), under picom and under mutter (where the X server reports every
// window as unobscured) — and repeated window-manager resizes keep the window's corner and end at
// exactly 2:1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

#include "XSession.h"

namespace ximo::testing {
namespace {

using namespace std::chrono_literals;

// Whether a compositing manager holds the screen's _NET_WM_CM_S0 selection.
bool compositorRunning() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  bool running = false;
  if (!xcb_connection_has_error(connection)) {
    const char name[] = "_NET_WM_CM_S0";
    auto* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (atom) {
      auto* owner = xcb_get_selection_owner_reply(
          connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
      running = owner && owner->owner != XCB_NONE;
      std::free(owner);
    }
    std::free(atom);
  }
  xcb_disconnect(connection);
  return running;
}

// A tank and the window that covers it.
class CoverTest : public ::testing::Test {
 protected:
  // Processor time the tank used over `span`, in seconds.
  double cpuOver(std::chrono::milliseconds span) const {
    const double before = tank_->cpuSeconds();
    sleepFor(span);
    return tank_->cpuSeconds() - before;
  }
  // A full-screen window covers the tank: it settles to no drawing; once the cover is gone it
  // draws again.
  void expectCoveredTankStopsAndResumes(const std::string& window) {
    auto cover = std::make_unique<Process>(
        std::vector<std::string>{"xlogo", "-geometry", "1440x900+0+0"}, home_);
    ASSERT_TRUE(waitUntil(
        [] { return !shell("xdotool search --onlyvisible --class xlogo").empty(); }, 10s));
    EXPECT_TRUE(waitUntil([&] { return cpuOver(500ms) < 0.01; }, 15s))
        << "the covered tank keeps drawing";
    const double used = cpuOver(2s);
    std::printf("covered tank: %.3f s of processor time in 2 s\n", used);
    EXPECT_LE(used, 0.05) << "at most a frame a second while covered";
    cover.reset();
    // The window's own pictures a moment apart differ (the root shows nothing under a compositor).
    EXPECT_TRUE(waitUntil(
        [&] {
          const QImage first = windowShot(window);
          sleepFor(300ms);
          return differingPixels(first, windowShot(window)) > 200;
        },
        20s))
        << "the uncovered tank draws again";
  }

  TempHome home_;
  std::unique_ptr<Process> tank_;
};

// Under openbox on the virtual X server.
class DesktopTest : public CoverTest {
 protected:
  void SetUp() override {
    movePointer(5, 5);
    manager_ = startWindowManager(home_);
  }

  std::string launchTank() {
    tank_ = std::make_unique<Process>(std::vector<std::string>{XIMO_PROGRAM}, home_);
    const auto window = findTankWindow(20s);
    if (!window) return {};
    waitUntilTankReady(*window, 20s);
    return *window;
  }

  std::unique_ptr<Process> manager_;
};

TEST_F(DesktopTest, ACoveredTankStopsDrawingAfterItsPinWasToggled) {
  home_.writeConfiguration(emptyTank);  // not pinned: another window can cover it
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty()) << "no tank window";
  shell("xdotool windowfocus " + window);
  key("ctrl+t");
  ASSERT_TRUE(waitUntil([&] { return windowHasState(window, "_NET_WM_STATE_ABOVE"); }, 20s));
  key("ctrl+t");
  ASSERT_TRUE(waitUntil([&] { return !windowHasState(window, "_NET_WM_STATE_ABOVE"); }, 20s));
  expectCoveredTankStopsAndResumes(window);
}

TEST_F(DesktopTest, UnderACompositorACoveredTankStopsDrawing) {
  Process compositor({"picom", "--backend", "xrender", "--config", "/dev/null"}, home_);
  ASSERT_TRUE(waitUntil(compositorRunning, 10s)) << compositor.errorOutput();
  home_.writeConfiguration(emptyTank);  // not pinned: another window can cover it
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty()) << "no tank window";
  expectCoveredTankStopsAndResumes(window);
}

// mutter lists its X clients in the stacking order; an X window over the tank covers it there.
TEST_F(CoverTest, UnderGnomeThroughXWaylandACoveredTankStopsDrawing) {
  const GnomeSession gnome(home_);
  ASSERT_TRUE(gnome.running()) << "mutter with XWayland did not start";
  home_.writeConfiguration(emptyTank);  // not pinned: another window can cover it
  tank_ = std::make_unique<Process>(std::vector<std::string>{XIMO_PROGRAM}, home_,
                                    gnome.x11Environment());
  const auto window = findTankWindow(30s);
  ASSERT_TRUE(window) << tank_->errorOutput();
  // Ready: drawn (its own picture: XWayland's root shows nothing) and its size limits back.
  ASSERT_TRUE(waitUntil(
      [&] {
        return distinctColours(windowShot(*window)) > 500 &&
               windowSizeHints(*window).minimum == smallestTank;
      },
      20s));
  expectCoveredTankStopsAndResumes(*window);
}

// openbox holds the resize near 2:1 by the aspect hints (801 × 400); the tank takes it to
// 801 × 401 without moving, however often it comes.
TEST_F(DesktopTest, RepeatedManagerResizesKeepTheCornerAndEndAtTwoToOne) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty()) << "no tank window";
  const QPoint corner = windowGeometry(window).topLeft();
  for (int round = 1; round <= 3; ++round) {
    shell("xdotool windowsize " + window + " 801 300");
    QRect frame;
    EXPECT_TRUE(waitUntil(
        [&] {
          frame = windowGeometry(window);
          return frame.size() == QSize(801, 401);
        },
        10s))
        << "round " << round << ": " << frame.width() << " x " << frame.height();
    EXPECT_LE((frame.topLeft() - corner).manhattanLength(), 1)
        << "round " << round << ": at " << frame.x() << "," << frame.y();
  }
}

}  // namespace
}  // namespace ximo::testing
