// The real tank window on a virtual X server (each test runs in its own Xvfb, 1440 × 900):
// it opens at its rectangle and draws the tank, a click feeds, pausing stops drawing, the chrome
// hides and shows with the pointer, a secondary click opens the settings beside the tank, the
// grips resize at 2:1, closing quits with status 0, and only "--verify <path>" verifies. Tests
// that need a window manager (minimizing, window states, desktops) start openbox themselves.
#include <gtest/gtest.h>

#include <algorithm>

#include "XSession.h"

namespace ximo::testing {
namespace {

using namespace std::chrono_literals;

// No fish, full daylight, not pinned: what changes on screen is water, bubbles and food.
const char* const emptyTank =
    R"({"counts":{"tetra":0,"guppy":0,"angel":0,"cory":0},"lighting":"白昼","lens":"近景",)"
    R"("swimmer":false,"pinned":false})";

const QRgb closeLight = qRgb(0xff, 0x5f, 0x57);
const QRgb activeMint = qRgb(140, 240, 201);

class TankWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { movePointer(5, 5); }

  std::unique_ptr<Process> launch(std::vector<std::string> arguments = {},
                                  const std::vector<std::string>& environment = {}) {
    arguments.insert(arguments.begin(), XIMO_PROGRAM);
    return std::make_unique<Process>(arguments, home_, environment);
  }
  // Launches the tank and waits for its window and its first frames.
  std::string launchTank(std::vector<std::string> arguments = {}) {
    tank_ = launch(std::move(arguments));
    const auto window = findTankWindow(20s);
    if (!window) return {};
    sleepFor(1500ms);
    return *window;
  }
  QRect closeLightArea(const QRect& window) const {
    return {window.x() + 8, window.y() + 8, 12, 12};
  }
  bool chromeShown(const QRect& window) const {
    return pixelsNear(screenshot(closeLightArea(window)), closeLight, 40) >= 40;
  }

  TempHome home_;
  std::unique_ptr<Process> tank_;
};

TEST_F(TankWindowTest, OpensNearTheLowerRightAndDrawsTheTank) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty()) << "no tank window";
  // 0.57 × 1440 = 820.8 wide, 2:1, 26 points from the right, 28 above the bottom of 900.
  EXPECT_EQ(windowGeometry(window), QRect(593, 462, 821, 410));
  const QImage picture = screenshot(windowGeometry(window));
  EXPECT_GT(distinctColours(picture), 2000);
  // The default tank is stocked: two frames a moment apart differ where the fish swim.
  sleepFor(300ms);
  EXPECT_GT(differingPixels(picture, screenshot(windowGeometry(window))), 200);
}

TEST_F(TankWindowTest, AStoredWidthWinsAtLaunch) {
  home_.writeConfiguration(
      R"({"counts":{"tetra":8},"windowWidth":700,"lighting":"随时间","lens":"近景",)"
      R"("swimmer":false,"pinned":true})");
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  // The right and bottom edges of the opening rectangle stay.
  EXPECT_EQ(windowGeometry(window), QRect(1414 - 700, 872 - 350, 700, 350));
}

TEST_F(TankWindowTest, AClickFeedsTheFish) {
  home_.writeConfiguration(emptyTank);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect frame = windowGeometry(window);
  // Where food falls after a click in the middle: the upper third around the click.
  const QRect drop(frame.x() + frame.width() / 2 - 50, frame.y() + 30, 100, frame.height() / 3);
  const QImage before = screenshot(drop);
  sleepFor(600ms);
  const QImage still = screenshot(drop);
  click(frame.center().x(), frame.center().y());
  sleepFor(600ms);
  const QImage fed = screenshot(drop);
  const int unfedChange = differingPixels(before, still, 40);
  const int fedChange = differingPixels(still, fed, 40);
  EXPECT_GT(fedChange, 20) << "unfed change " << unfedChange;
  EXPECT_GT(fedChange, 4 * unfedChange + 10);
}

TEST_F(TankWindowTest, PauseDrawsNothingAndResumes) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect frame = windowGeometry(window);
  movePointer(frame.center().x(), frame.center().y());
  key("ctrl+p");
  sleepFor(700ms);
  const QImage paused = screenshot(frame);
  const double cpuBefore = tank_->cpuSeconds();
  sleepFor(5s);
  const double cpuUsed = tank_->cpuSeconds() - cpuBefore;
  EXPECT_EQ(differingPixels(paused, screenshot(frame), 0), 0);
  EXPECT_LE(cpuUsed / 5.0, 0.01) << cpuUsed << " s of CPU while paused";

  key("ctrl+p");
  sleepFor(700ms);
  EXPECT_GT(differingPixels(paused, screenshot(frame)), 200);
}

TEST_F(TankWindowTest, ChromeHidesAfterTheDelayAndShowsOnHover) {
  const auto start = std::chrono::steady_clock::now();
  tank_ = launch();
  const auto window = findTankWindow(20s);
  ASSERT_TRUE(window);
  const QRect frame = windowGeometry(*window);
  sleepFor(300ms);
  if (std::chrono::steady_clock::now() - start < 2800ms) {
    EXPECT_TRUE(chromeShown(frame)) << "the chrome shows until the hover timer fires";
  }
  sleepFor(4000ms);
  EXPECT_FALSE(chromeShown(frame));
  EXPECT_EQ(pixelsNear(screenshot({frame.right() - 220, frame.y(), 220, 28}), activeMint, 12), 0);

  movePointer(frame.center().x(), frame.center().y());
  sleepFor(400ms);
  EXPECT_TRUE(chromeShown(frame));
  EXPECT_GT(pixelsNear(screenshot({frame.right() - 220, frame.y(), 220, 28}), activeMint, 12), 5)
      << "the pinned button shows in mint";

  movePointer(5, 5);
  sleepFor(400ms);
  EXPECT_FALSE(chromeShown(frame));
}

TEST_F(TankWindowTest, ClosingTheWindowQuitsWithStatusZero) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect frame = windowGeometry(window);
  click(frame.x() + 14, frame.y() + 14);  // the close light
  EXPECT_EQ(tank_->waitForExit(10s), 0);
}

TEST_F(TankWindowTest, ASecondLaunchRaisesTheFirst) {
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  shell("xdotool windowminimize " + window);
  for (int i = 0; i < 50 && windowVisible(window); ++i) sleepFor(100ms);
  ASSERT_FALSE(windowVisible(window)) << "openbox did not minimize the tank";

  auto second = launch();
  EXPECT_EQ(second->waitForExit(15s), 0);
  for (int i = 0; i < 50 && !windowVisible(window); ++i) sleepFor(100ms);
  EXPECT_TRUE(windowVisible(window));
  EXPECT_FALSE(tank_->waitForExit(0ms)) << "the first tank keeps running";
}

TEST_F(TankWindowTest, OnlyExactlyVerifyAndAPathVerify) {
  const std::filesystem::path out = home_.path() / "out";
  const std::string window = launchTank({"--Verify", out.string()});
  EXPECT_FALSE(window.empty()) << "\"--Verify <path>\" starts the window";
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(TankWindowTest, ASecondaryClickOpensTheSettingsBesideTheTank) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect tank = windowGeometry(window);
  click(tank.center().x(), tank.center().y(), 3);
  std::string panel;
  for (int i = 0; i < 50 && panel.empty(); ++i) {
    sleepFor(100ms);
    for (const std::string& id : programWindows()) {
      if (id != window) panel = id;
    }
  }
  ASSERT_FALSE(panel.empty()) << "no settings panel";
  EXPECT_EQ(programWindows().size(), 2u) << "no context menu or other window";
  const QRect frame = windowGeometry(panel);
  EXPECT_EQ(frame.width(), 370);
  // Left of the tank with 9 points between, inside the screen's 5-point margin.
  EXPECT_EQ(frame.x(), tank.x() - 9 - 370);
  EXPECT_GE(frame.y(), 5);
  EXPECT_LE(frame.y() + frame.height(), 900 - 5);
  EXPECT_EQ(frame.y(), std::min(tank.y(), 900 - 5 - frame.height()));  // tops aligned if room

  // Closing hides it; the menu shortcut shows it again, placed the same way.
  key("Escape");
  for (int i = 0; i < 30 && programWindows().size() > 1; ++i) sleepFor(100ms);
  ASSERT_EQ(programWindows().size(), 1u);
  shell("xdotool windowfocus " + window);  // without a window manager focus stays nowhere
  key("ctrl+comma");
  for (int i = 0; i < 30 && programWindows().size() < 2; ++i) sleepFor(100ms);
  ASSERT_EQ(programWindows().size(), 2u);
  for (const std::string& id : programWindows()) {
    if (id != window) {
      EXPECT_EQ(windowGeometry(id), frame);
    }
  }
}

TEST_F(TankWindowTest, ACornerDragResizesAtTwoToOneAndIsRemembered) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect start = windowGeometry(window);
  drag(start.topLeft() + QPoint(3, 3), start.topLeft() + QPoint(-148, -74));
  sleepFor(500ms);
  const QRect resized = windowGeometry(window);
  // 151 points wider or 77 points taller (154 wider): the corner follows the larger pull.
  EXPECT_NEAR(resized.width(), std::max(start.width() + 151, 2 * (start.height() + 77)), 1);
  EXPECT_NEAR(resized.height() * 2, resized.width(), 1);
  EXPECT_EQ(resized.right(), start.right());  // the opposite corner stays
  EXPECT_NEAR(resized.bottom(), start.bottom(), 1);

  movePointer(resized.center().x(), resized.center().y());
  key("ctrl+q");
  ASSERT_EQ(tank_->waitForExit(10s), 0);
  const std::string again = launchTank();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(windowGeometry(again), resized) << "the frame and width of the last run";
}

TEST_F(TankWindowTest, DraggingTheTankMovesIt) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect start = windowGeometry(window);
  // Eight steps of (-12.5, -6.25): the first passes the 2-point threshold, the window follows
  // the other seven (no window manager here, so the tank moves itself).
  drag(start.center(), start.center() - QPoint(100, 50));
  sleepFor(300ms);
  const QRect moved = windowGeometry(window);
  EXPECT_EQ(moved.size(), start.size());
  EXPECT_NEAR(moved.x(), start.x() - 87, 2);
  EXPECT_NEAR(moved.y(), start.y() - 44, 2);
}

TEST_F(TankWindowTest, PinningAndFullScreenUnderAWindowManager) {
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect normal = windowGeometry(window);
  const auto has = [&](const char* state) {
    const auto states = windowStates(window);
    return std::find(states.begin(), states.end(), state) != states.end();
  };
  EXPECT_TRUE(has("_NET_WM_STATE_ABOVE")) << "pinned by default";
  movePointer(normal.center().x(), normal.center().y());
  key("ctrl+t");
  sleepFor(500ms);
  EXPECT_FALSE(has("_NET_WM_STATE_ABOVE"));
  key("ctrl+t");
  sleepFor(500ms);
  EXPECT_TRUE(has("_NET_WM_STATE_ABOVE"));

  key("ctrl+super+f");
  sleepFor(1200ms);
  EXPECT_EQ(windowGeometry(window), QRect(0, 0, 1440, 900));
  EXPECT_TRUE(has("_NET_WM_STATE_FULLSCREEN"));
  EXPECT_FALSE(has("_NET_WM_STATE_ABOVE")) << "full screen is at the normal level";
  key("ctrl+f");  // feeds, and leaves full screen alone
  sleepFor(300ms);
  EXPECT_TRUE(has("_NET_WM_STATE_FULLSCREEN"));
  key("F11");
  sleepFor(1200ms);
  EXPECT_EQ(windowGeometry(window), normal);
  EXPECT_FALSE(has("_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(has("_NET_WM_STATE_ABOVE")) << "pinning comes back";
}

TEST_F(TankWindowTest, AllDesktopsFollowsTheSettingUnderAWindowManager) {
  home_.writeConfiguration(
      R"({"counts":{"tetra":8},"showsOnAllDesktops":true,"lighting":"白昼","lens":"近景",)"
      R"("swimmer":false,"pinned":false})");
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(windowDesktop(window), 0xFFFFFFFFu);
}

TEST_F(TankWindowTest, WithoutOpenGL43TheAlertShowsAndTheProgramQuits) {
  // The driver offers only OpenGL 3.3: no device for the renderer.
  tank_ = launch({}, {"MESA_GL_VERSION_OVERRIDE=3.3", "MESA_GLSL_VERSION_OVERRIDE=330"});
  const auto alert = findTankWindow(20s);
  ASSERT_TRUE(alert) << "no alert";
  EXPECT_LT(windowGeometry(*alert).width(), 700) << "the alert, not the tank";
  EXPECT_FALSE(tank_->waitForExit(500ms)) << "the alert waits for the user";
  const QRect box = windowGeometry(*alert);
  movePointer(box.center().x(), box.center().y());
  key("Return");
  EXPECT_EQ(tank_->waitForExit(10s), 1);
}

}  // namespace
}  // namespace ximo::testing
