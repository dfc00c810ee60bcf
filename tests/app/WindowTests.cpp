// The real tank window on a virtual X server (each test runs in its own Xvfb, 1440 × 900):
// it opens at its rectangle and draws the tank, a click feeds, pausing stops drawing, the chrome
// hides and shows with the pointer, a secondary click opens the settings beside the tank, the
// grips resize at 2:1, the settings follow the tank when it moves and when its width slider
// resizes it, closing quits with status 0, launches that race open one tank, and only
// "--verify <path>" verifies. Tests that need a
// window manager (minimizing, window states, desktops) start openbox themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "XSession.h"
#include "settings/PanelPlacement.h"

namespace ximo::testing {
namespace {

using namespace std::chrono_literals;

const QRgb closeLight = qRgb(0xff, 0x5f, 0x57);
const QRgb activeMint = qRgb(140, 240, 201);
const QRgb seaTint = qRgb(125, 222, 189);

// The virtual screen has no panels or docks: its visible frame is all of it.
const QRect screenArea(0, 0, 1440, 900);
// The widest tank it allows: min(1440 − 12, (900 − 12) × 2).
constexpr int widestTank = 1428;
constexpr int narrowestTank = 420;

// Where the settings panel of `size` belongs beside a tank at `tank`.
QRect panelBeside(const QRect& tank, const QSize& size) {
  return settingsPanelGeometry(QRectF(tank), QSizeF(size), QRectF(screenArea)).toRect();
}

// The centre of the width slider's knob in a picture of the settings panel: the white disc at
// the end of the one seaTint fill that starts at the column's 23-point left inset. Nothing when
// there is no such track (the fill is hidden under the knob near the slider's lower end).
std::optional<QPoint> sliderKnob(const QImage& panel) {
  const auto near = [](QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
  };
  for (int y = 0; y < panel.height(); ++y) {
    bool fill = panel.width() >= 347;
    for (int x = 30; fill && x < 60; ++x) fill = near(panel.pixel(x, y), seaTint, 30);
    if (!fill) continue;
    // The knob is 16 points across, centred on the 4-point track; look no further than its rows.
    long sumX = 0, sumY = 0, count = 0;
    for (int row = std::max(0, y - 9); row < std::min(panel.height(), y + 12); ++row) {
      for (int x = 23; x < 347; ++x) {
        if (near(panel.pixel(x, row), qRgb(255, 255, 255), 12)) {
          sumX += x;
          sumY += row;
          ++count;
        }
      }
    }
    if (count < 40) return std::nullopt;
    return QPoint(int(sumX / count), int(sumY / count));
  }
  return std::nullopt;
}

class TankWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { movePointer(5, 5); }

  std::unique_ptr<Process> launch(std::vector<std::string> arguments = {},
                                  const std::vector<std::string>& environment = {}) {
    arguments.insert(arguments.begin(), XIMO_PROGRAM);
    return std::make_unique<Process>(arguments, home_, environment);
  }
  // Launches the tank and waits for its window, ready to be driven.
  std::string launchTank(std::vector<std::string> arguments = {}) {
    tank_ = launch(std::move(arguments));
    const auto window = findTankWindow(20s);
    if (!window) return {};
    waitUntilTankReady(*window, 20s);
    return *window;
  }
  QRect closeLightArea(const QRect& window) const {
    return {window.x() + 8, window.y() + 8, 12, 12};
  }
  bool chromeShown(const QRect& window) const {
    return pixelsNear(screenshot(closeLightArea(window)), closeLight, 40) >= 40;
  }
  // Opens the settings with a secondary click on the tank; answers the panel's window, or
  // nothing when no second window of the program appears.
  std::string openSettings(const std::string& window) {
    const QRect tank = windowGeometry(window);
    click(tank.center().x(), tank.center().y(), 3);
    std::string panel;
    waitUntil(
        [&] {
          for (const std::string& id : programWindows()) {
            if (id != window) panel = id;
          }
          return !panel.empty();
        },
        5s);
    return panel;
  }
  // Quits with the keyboard shortcut and launches again; answers the new tank window.
  std::string relaunchTank(const std::string& window) {
    shell("xdotool windowfocus " + window);  // without a window manager focus stays nowhere
    key("ctrl+q");
    if (tank_->waitForExit(10s) != 0) return {};
    return launchTank();
  }

  TempHome home_;
  std::unique_ptr<Process> tank_;
};

TEST_F(TankWindowTest, OpensNearTheLowerRightAndDrawsTheTank) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty()) << "no tank window";
  // 0.57 × 1440 = 820.8 wide, 2:1, 26 points from the right, 28 above the bottom of 900.
  const QRect opening(593, 462, 821, 410);
  waitUntil([&] { return windowGeometry(window) == opening; }, 10s);
  EXPECT_EQ(windowGeometry(window), opening);
  const QImage picture = screenshot(opening);
  EXPECT_GT(distinctColours(picture), 2000);
  // The default tank is stocked: later frames differ where the fish swim.
  EXPECT_TRUE(waitUntil([&] { return differingPixels(picture, screenshot(opening)) > 200; }, 10s));
}

TEST_F(TankWindowTest, AStoredWidthWinsAtLaunch) {
  home_.writeConfiguration(
      R"({"counts":{"tetra":8},"windowWidth":700,"lighting":"随时间","lens":"近景",)"
      R"("swimmer":false,"pinned":true})");
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  // The right and bottom edges of the opening rectangle stay.
  const QRect opening(1414 - 700, 872 - 350, 700, 350);
  waitUntil([&] { return windowGeometry(window) == opening; }, 10s);
  EXPECT_EQ(windowGeometry(window), opening);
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
  // Paused once two pictures a moment apart are the same.
  QImage paused = screenshot(frame);
  ASSERT_TRUE(waitUntil(
      [&] {
        sleepFor(250ms);
        const QImage next = screenshot(frame);
        const bool same = differingPixels(paused, next, 0) == 0;
        paused = next;
        return same;
      },
      10s));
  const double cpuBefore = tank_->cpuSeconds();
  sleepFor(5s);
  const double cpuUsed = tank_->cpuSeconds() - cpuBefore;
  EXPECT_EQ(differingPixels(paused, screenshot(frame), 0), 0);
  std::printf("paused tank: %.3f s of processor time in 5 s\n", cpuUsed);

  key("ctrl+p");
  EXPECT_TRUE(waitUntil([&] { return differingPixels(paused, screenshot(frame)) > 200; }, 10s));
}

TEST_F(TankWindowTest, ChromeHidesAfterTheDelayAndShowsOnHover) {
  tank_ = launch();
  const auto window = findTankWindow(20s);
  ASSERT_TRUE(window);
  const QRect frame = windowGeometry(*window);
  // A window not drawn yet shows no chrome either: the hiding counts from the first frames.
  ASSERT_TRUE(waitUntilTankReady(*window, 20s));
  EXPECT_TRUE(waitUntil([&] { return !chromeShown(frame); }, 20s));
  EXPECT_EQ(pixelsNear(screenshot({frame.right() - 220, frame.y(), 220, 28}), activeMint, 12), 0);

  movePointer(frame.center().x(), frame.center().y());
  EXPECT_TRUE(waitUntil([&] { return chromeShown(frame); }, 5s));
  EXPECT_GT(pixelsNear(screenshot({frame.right() - 220, frame.y(), 220, 28}), activeMint, 12), 5)
      << "the pinned button shows in mint";

  movePointer(5, 5);
  EXPECT_TRUE(waitUntil([&] { return !chromeShown(frame); }, 5s));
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
  // The request is repeated until it takes: on a loaded machine openbox may still be taking the
  // freshly mapped window over, and drops a minimize that arrives before.
  waitUntil(
      [&] {
        shell("xdotool windowminimize " + window);
        return !windowVisible(window);
      },
      10s);
  ASSERT_FALSE(windowVisible(window)) << "openbox did not minimize the tank";

  auto second = launch();
  EXPECT_EQ(second->waitForExit(30s), 0);
  EXPECT_TRUE(waitUntil([&] { return windowVisible(window); }, 10s));
  EXPECT_FALSE(tank_->waitForExit(0ms)) << "the first tank keeps running";
}

// Launches that race: ten at once, then (after the winner has been killed, which leaves its
// instance lock behind) two 0.2 s apart. Each time one tank opens and the others exit with 0.
TEST_F(TankWindowTest, LaunchesThatRaceOpenOneTank) {
  const auto oneTankAndTheRestHandOver = [&](std::vector<std::unique_ptr<Process>>& launches) {
    ASSERT_TRUE(findTankWindow(20s)) << "no tank window";
    int handedOver = 0;
    waitUntil(
        [&] {
          handedOver = 0;
          for (auto& process : launches) handedOver += process->waitForExit(0ms) == 0;
          return handedOver == int(launches.size()) - 1;
        },
        10s);
    EXPECT_EQ(handedOver, int(launches.size()) - 1);
    sleepFor(1s);  // a second tank would have shown by now
    EXPECT_EQ(programWindows().size(), 1u);
  };
  std::vector<std::unique_ptr<Process>> launches;
  for (int i = 0; i < 10; ++i) launches.push_back(launch());
  oneTankAndTheRestHandOver(launches);

  launches.clear();  // kills the winner
  ASSERT_TRUE(waitUntil([] { return programWindows().empty(); }, 10s));
  launches.push_back(launch());
  sleepFor(200ms);
  launches.push_back(launch());
  oneTankAndTheRestHandOver(launches);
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
  const std::string panel = openSettings(window);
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
  ASSERT_TRUE(waitUntil([] { return programWindows().size() == 1; }, 10s));
  shell("xdotool windowfocus " + window);  // without a window manager focus stays nowhere
  key("ctrl+comma");
  ASSERT_TRUE(waitUntil([] { return programWindows().size() == 2; }, 10s));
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
  waitUntil([&] { return windowGeometry(window).width() > start.width() + 140; }, 5s);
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
  waitUntil([&] { return windowGeometry(window).x() < start.x() - 80; }, 5s);
  const QRect moved = windowGeometry(window);
  EXPECT_EQ(moved.size(), start.size());
  EXPECT_NEAR(moved.x(), start.x() - 87, 2);
  EXPECT_NEAR(moved.y(), start.y() - 44, 2);
}

TEST_F(TankWindowTest, MovingTheTankTakesTheSettingsAlong) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const std::string panel = openSettings(window);
  ASSERT_FALSE(panel.empty()) << "no settings panel";
  const QRect start = windowGeometry(window);
  QRect opened;
  ASSERT_TRUE(waitUntil(
      [&] {
        opened = windowGeometry(panel);
        return opened == panelBeside(start, opened.size());
      },
      5s))
      << "the panel opens beside the tank";

  // Far enough up that the panel's top no longer meets the screen's margin: tops align.
  drag(start.center(), start.center() - QPoint(100, 300));
  QRect moved, placed;
  const bool followed = waitUntil(
      [&] {
        moved = windowGeometry(window);
        placed = windowGeometry(panel);
        return moved.topLeft() != start.topLeft() && placed == panelBeside(moved, opened.size());
      },
      5s);
  EXPECT_TRUE(followed) << "tank at " << moved.x() << "," << moved.y() << ", panel at "
                        << placed.x() << "," << placed.y();
  EXPECT_LT(moved.y(), start.y() - 100) << "the drag moved the tank up";
  EXPECT_EQ(placed.size(), opened.size());
  // Left of the tank, 9 points away, tops aligned unless that leaves the 5-point margin.
  EXPECT_EQ(placed.x() + placed.width() + 9, moved.x());
  EXPECT_EQ(placed.y(), std::min(moved.y(), 900 - 5 - placed.height()));
  EXPECT_GE(placed.x(), 5);
  EXPECT_LE(placed.y() + placed.height(), 900 - 5);
}

TEST_F(TankWindowTest, TheSettingsFollowAWindowManagersMoveWhileItLasts) {
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const std::string panel = openSettings(window);
  ASSERT_FALSE(panel.empty()) << "no settings panel";
  const QRect start = windowGeometry(window);
  const QSize size = windowGeometry(panel).size();
  ASSERT_TRUE(waitUntil([&] { return windowGeometry(panel) == panelBeside(start, size); }, 5s));

  movePointer(start.center().x(), start.center().y());
  shell("xdotool mousedown 1");
  for (int step = 1; step <= 6; ++step) {
    const QPoint target = start.center() - QPoint(12 * step, 24 * step);
    movePointer(target.x(), target.y());
    // Between two moves, once the tank has moved (the first move only starts the window manager's
    // move): the panel is beside it within a few points.
    QRect tank, placed;
    const bool beside = waitUntil(
        [&] {
          tank = windowGeometry(window);
          placed = windowGeometry(panel);
          const QRect wanted = panelBeside(tank, size);
          const bool moved = tank.topLeft() != start.topLeft();
          if (step > 1 && !moved) {
            // On a loaded machine the window manager may take the pointer only after the last
            // motion: it moves the tank from the next one.
            movePointer(target.x() + 1, target.y());
            movePointer(target.x(), target.y());
          }
          return (step == 1 || moved) &&
                 (placed.topLeft() - wanted.topLeft()).manhattanLength() <= 4;
        },
        10s);
    EXPECT_TRUE(beside) << "step " << step << ": tank at " << tank.x() << "," << tank.y()
                        << ", panel at " << placed.x() << "," << placed.y();
  }
  shell("xdotool mouseup 1");
}

TEST_F(TankWindowTest, TheWidthSliderResizesTheTankLiveAndIsRemembered) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const std::string panel = openSettings(window);
  ASSERT_FALSE(panel.empty()) << "no settings panel";
  const QRect tank = windowGeometry(window);
  QRect placed;
  ASSERT_TRUE(waitUntil(
      [&] {
        placed = windowGeometry(panel);
        return placed == panelBeside(tank, placed.size());
      },
      5s))
      << "the panel opens beside the tank";
  std::optional<QPoint> knob;
  ASSERT_TRUE(waitUntil([&] { return (knob = sliderKnob(screenshot(placed))).has_value(); }, 5s))
      << "no width slider in the panel";

  // The knob's centre travels the 324-point column less its own 16 points over 420 … 1428, so
  // the width follows the pointer at 1008 / 308 points per pixel, clamped at both ends.
  const double pointsPerPixel = double(widestTank - narrowestTank) / (324 - 16);
  const auto widthFor = [&](int dx) {
    return std::clamp(tank.width() + dx * pointsPerPixel, double(narrowestTank),
                      double(widestTank));
  };
  const QPoint grab = placed.topLeft() + *knob;
  movePointer(grab.x(), grab.y());
  sleepFor(150ms);
  shell("xdotool mousedown 1");
  QPoint pointer = grab;
  // Where the pointer goes from the grab, and the tank's left edge there: on the right half of
  // the screen its right edge stays; the widest tank is pushed back onto the screen, and from
  // there (now on the left half) its left edge stays.
  struct Stop {
    int dx;
    int left;
  };
  const int right = tank.x() + tank.width();
  const Stop stops[] = {{30, right - int(std::lround(widthFor(30)))},  // a little wider
                        {400, 0},                                      // past the upper end
                        {-400, 0},                                     // past the lower end
                        {50, 0}};                                      // back to the middle
  for (const Stop& stop : stops) {
    const QPoint to = grab + QPoint(stop.dx, 0);
    for (int step = 1; step <= 6; ++step) {
      const QPoint point = pointer + (to - pointer) * step / 6;
      sleepFor(40ms);
      movePointer(point.x(), point.y());
    }
    pointer = to;
    QRect resized;
    const bool followed = waitUntil(
        [&] {
          resized = windowGeometry(window);
          return std::abs(resized.width() - widthFor(stop.dx)) <= 2;
        },
        5s);
    EXPECT_TRUE(followed) << stop.dx << " px from the grab: " << resized.width()
                          << " wide, expected about " << widthFor(stop.dx);
    EXPECT_NEAR(resized.height() * 2, resized.width(), 1);
    EXPECT_NEAR(resized.x(), stop.left, 2) << stop.dx << " px from the grab";
    EXPECT_EQ(resized.y() + resized.height(), tank.y() + tank.height()) << "the bottom edge stays";
    EXPECT_EQ(windowGeometry(panel), placed) << "the panel stays while the knob is held";
  }
  shell("xdotool mouseup 1");

  const QRect resized = windowGeometry(window);
  QRect moved;
  EXPECT_TRUE(waitUntil(
      [&] { return (moved = windowGeometry(panel)) == panelBeside(resized, placed.size()); }, 5s))
      << "panel at " << moved.x() << "," << moved.y() << " beside a " << resized.width()
      << " wide tank";
  EXPECT_NE(moved.topLeft(), placed.topLeft()) << "the release re-places the panel";

  const std::string again = relaunchTank(window);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(windowGeometry(again), resized) << "the width of the last run";
}

TEST_F(TankWindowTest, PinningAndFullScreenUnderAWindowManager) {
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect normal = windowGeometry(window);
  const auto has = [&](const char* state) { return windowHasState(window, state); };
  EXPECT_TRUE(waitUntil([&] { return has("_NET_WM_STATE_ABOVE"); }, 5s)) << "pinned by default";
  movePointer(normal.center().x(), normal.center().y());
  shell("xdotool windowfocus " + window);  // the shortcuts go to the window with the focus
  key("ctrl+t");
  EXPECT_TRUE(waitUntil([&] { return !has("_NET_WM_STATE_ABOVE"); }, 5s));
  key("ctrl+t");
  EXPECT_TRUE(waitUntil([&] { return has("_NET_WM_STATE_ABOVE"); }, 5s));

  const QRect screen(0, 0, 1440, 900);
  key("ctrl+super+f");
  EXPECT_TRUE(waitUntil(
      [&] { return windowGeometry(window) == screen && has("_NET_WM_STATE_FULLSCREEN"); }, 10s));
  EXPECT_FALSE(has("_NET_WM_STATE_ABOVE")) << "full screen is at the normal level";
  key("ctrl+f");  // feeds, and leaves full screen alone
  sleepFor(300ms);
  EXPECT_TRUE(has("_NET_WM_STATE_FULLSCREEN"));
  key("F11");
  EXPECT_TRUE(waitUntil(
      [&] { return windowGeometry(window) == normal && !has("_NET_WM_STATE_FULLSCREEN"); }, 10s));
  EXPECT_TRUE(waitUntil([&] { return has("_NET_WM_STATE_ABOVE"); }, 5s)) << "pinning comes back";
}

// The window manager is asked for 2:1 (199/100 … 201/100) and at least 420 × 210 from the start,
// again after each time Qt rewrites the hints (it does whenever it sets the geometry, as a grip's
// resize does), and for no aspect in full screen.
TEST_F(TankWindowTest, TheSizeHintsAskForTwoToOneOutsideFullScreen) {
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  SizeHints hints;
  const auto asked = [&](bool aspect) {
    return waitUntil(
        [&] {
          hints = windowSizeHints(window);
          return hints.minimum == smallestTank &&
                 (aspect ? hints.aspect == std::array<std::uint32_t, 4>{199, 100, 201, 100}
                         : !hints.aspect);
        },
        20s);
  };
  EXPECT_TRUE(asked(true)) << "at launch";

  const QRect start = windowGeometry(window);
  drag(start.topLeft() + QPoint(3, 3), start.topLeft() + QPoint(-100, -50));
  ASSERT_TRUE(waitUntil([&] { return windowGeometry(window).width() > start.width() + 80; }, 5s));
  EXPECT_TRUE(asked(true)) << "after a grip's resize";

  shell("xdotool windowfocus " + window);
  key("ctrl+super+f");
  ASSERT_TRUE(waitUntil([&] { return windowGeometry(window) == screenArea; }, 10s));
  EXPECT_TRUE(asked(false)) << "in full screen";
  key("F11");
  ASSERT_TRUE(waitUntil([&] { return windowGeometry(window) != screenArea; }, 10s));
  EXPECT_TRUE(asked(true)) << "back from full screen";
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

TEST_F(TankWindowTest, AWindowManagerResizeEndsAtTwoToOneAndIsRemembered) {
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  shell("xdotool windowsize " + window + " 900 300");
  QRect frame;
  EXPECT_TRUE(waitUntil(
      [&] {
        frame = windowGeometry(window);
        return frame.width() >= 600 && std::abs(frame.width() - 2 * frame.height()) <= 1;
      },
      10s))
      << frame.width() << " x " << frame.height();
  EXPECT_EQ(frame.width(), 900) << "the width the window manager gave";
  const std::string again = relaunchTank(window);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(windowGeometry(again).width(), frame.width());
}

TEST_F(TankWindowTest, ACoveredTankDrawsNothingAndResumesWhenUncovered) {
  home_.writeConfiguration(emptyTank);  // not pinned: another window can cover it
  const auto manager = startWindowManager(home_);
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect tank = windowGeometry(window);
  auto cover = std::make_unique<Process>(
      std::vector<std::string>{"xlogo", "-geometry", "1440x900+0+0"}, home_);
  ASSERT_TRUE(
      waitUntil([] { return !shell("xdotool search --onlyvisible --class xlogo").empty(); }, 10s));
  // Settled once half a second passes without a tick of processor time.
  ASSERT_TRUE(waitUntil(
      [&] {
        const double before = tank_->cpuSeconds();
        sleepFor(500ms);
        return tank_->cpuSeconds() - before < 0.01;
      },
      15s))
      << "the covered tank keeps drawing";
  const double before = tank_->cpuSeconds();
  sleepFor(5s);
  const double used = tank_->cpuSeconds() - before;
  std::printf("covered tank: %.3f s of processor time in 5 s (%.2f %%)\n", used, used / 5 * 100);
  EXPECT_LE(used, 0.05) << "1 % of one core; it draws nothing while covered";

  cover.reset();
  EXPECT_TRUE(waitUntil(
      [&] {
        const QImage first = screenshot(tank);
        sleepFor(300ms);
        return differingPixels(first, screenshot(tank)) > 200;
      },
      10s))
      << "the uncovered tank draws again";
}

TEST_F(TankWindowTest, TheChromeStaysWhileThePointerIsOnAGrip) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect frame = windowGeometry(window);
  movePointer(frame.center().x(), frame.center().y());
  ASSERT_TRUE(waitUntil([&] { return chromeShown(frame); }, 5s));
  // The right edge's grip, then the bottom-right corner's: inside the frame, off the content.
  movePointer(frame.right() - 1, frame.center().y());
  movePointer(frame.right() - 1, frame.bottom() - 1);
  EXPECT_FALSE(waitUntil([&] { return !chromeShown(frame); }, 4s)) << "past the hover delay";
}

TEST_F(TankWindowTest, FullScreenWithoutAWindowManagerLeavesTheWindowAsItWas) {
  const std::string window = launchTank();
  ASSERT_FALSE(window.empty());
  const QRect start = windowGeometry(window);
  shell("xdotool windowfocus " + window);
  key("F11");
  // Nobody takes the window to full screen: the tank asks for it (its hints drop the aspect), and
  // past the deadline it is windowed again (the aspect is back) and its grips resize it.
  const auto asksForTheAspect = [&] { return windowSizeHints(window).aspect.has_value(); };
  ASSERT_TRUE(waitUntil([&] { return !asksForTheAspect(); }, 10s)) << "full screen asked for";
  ASSERT_TRUE(waitUntil(asksForTheAspect, 20s)) << "windowed again";
  EXPECT_EQ(windowGeometry(window), start);
  drag(start.topLeft() + QPoint(3, 3), start.topLeft() + QPoint(-100, -50));
  QRect resized;
  EXPECT_TRUE(waitUntil(
      [&] {
        resized = windowGeometry(window);
        return resized.width() > start.width() + 80;
      },
      5s))
      << resized.width();
  EXPECT_NEAR(resized.height() * 2, resized.width(), 1);
}

// Under GNOME's compositor the tank runs on X11 through XWayland: it draws, a resize by the
// compositor ends at 2:1 and is remembered, and a minimized tank costs nothing.
TEST_F(TankWindowTest, UnderGnomeThroughXWayland) {
  const GnomeSession gnome(home_);
  ASSERT_TRUE(gnome.running()) << "mutter with XWayland did not start";
  tank_ = launch({}, gnome.x11Environment());
  const auto window = findTankWindow(30s);
  ASSERT_TRUE(window) << tank_->errorOutput();
  QImage picture;
  EXPECT_TRUE(waitUntil(
      [&] {
        picture = windowShot(*window);
        return distinctColours(picture) > 500;
      },
      15s))
      << "the tank draws";
  if (const char* folder = std::getenv("XIMO_SCREENSHOTS")) {
    picture.save(QString::fromUtf8(folder) + "/tank-gnome.png");
  }

  shell("xdotool windowsize " + *window + " 900 300");
  QRect frame;
  EXPECT_TRUE(waitUntil(
      [&] {
        frame = windowGeometry(*window);
        return frame.width() != 821 && std::abs(frame.width() - 2 * frame.height()) <= 1;
      },
      10s))
      << frame.width() << " x " << frame.height();
  std::string stored;
  EXPECT_TRUE(waitUntil(
      [&] {
        std::ifstream conf(home_.path() / "config/ximo/ximo.conf");
        stored.assign(std::istreambuf_iterator<char>(conf), {});
        return stored.find("windowWidth\\\":" + std::to_string(frame.width())) != std::string::npos;
      },
      5s))
      << "the width is remembered: " << stored;

  shell("xdotool windowminimize " + *window);
  EXPECT_TRUE(waitUntil(
      [&] {
        const double before = tank_->cpuSeconds();
        sleepFor(1s);
        return tank_->cpuSeconds() - before < 0.02;
      },
      15s))
      << "a minimized tank stops drawing";
}

// With no XWayland to use, the tank runs natively on Wayland: it starts and draws, and a second
// launch raises it instead of opening another.
TEST_F(TankWindowTest, UnderGnomeAsANativeWaylandClient) {
  const GnomeSession gnome(home_);
  ASSERT_TRUE(gnome.running()) << "mutter did not start";
  tank_ = launch({}, gnome.waylandEnvironment());
  // Launched once it listens for later launches (a socket in the runtime folder).
  const auto listening = [&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(home_.path() / "run", error)) {
      if (entry.path().filename().string().rfind("ximo-tank", 0) == 0) return true;
    }
    return false;
  };
  ASSERT_TRUE(waitUntil(listening, 40s)) << tank_->errorOutput();
  EXPECT_TRUE(waitUntil(
      [&] {
        const double before = tank_->cpuSeconds();
        sleepFor(500ms);
        return tank_->cpuSeconds() - before > 0.1;
      },
      30s))
      << "the tank draws: " << tank_->errorOutput();
  auto second = launch({}, gnome.waylandEnvironment());
  EXPECT_EQ(second->waitForExit(20s), 0) << tank_->errorOutput() << second->errorOutput();
  EXPECT_FALSE(tank_->waitForExit(0ms)) << "the first tank keeps running";
  EXPECT_EQ(tank_->errorOutput().find("xcb"), std::string::npos) << tank_->errorOutput();
}

TEST_F(TankWindowTest, BelowOpenGL43TheTankDrawsInSoftwareAndWithoutAnyWayTheAlertShows) {
  // The first driver offers only OpenGL 3.3 (a cap the software rasterizer does not share): the
  // tank starts again in software and says so.
  tank_ = launch({}, {"MESA_GL_VERSION_OVERRIDE=3.3", "MESA_GLSL_VERSION_OVERRIDE=330"});
  const auto tank = findTankWindow(20s);
  ASSERT_TRUE(tank) << "no tank";
  EXPECT_EQ(windowGeometry(*tank).width(), 821) << "the tank, not the alert";
  sleepFor(1500ms);
  EXPECT_GT(distinctColours(screenshot(windowGeometry(*tank))), 2000);
  EXPECT_EQ(tank_->errorOutput(), "显卡的 OpenGL 低于 4.3，鱼缸改由 CPU 软件渲染绘制。\n");
  tank_.reset();

  // Without storage buffers no driver reaches OpenGL 4.3, the software rasterizer included.
  tank_ = launch({}, {"MESA_EXTENSION_OVERRIDE=-GL_ARB_shader_storage_buffer_object"});
  const auto alert = findTankWindow(20s);
  ASSERT_TRUE(alert) << "no alert";
  EXPECT_LT(windowGeometry(*alert).width(), 700) << "the alert, not the tank";
  EXPECT_FALSE(tank_->waitForExit(500ms)) << "the alert waits for the user";
  const QRect box = windowGeometry(*alert);
  movePointer(box.center().x(), box.center().y());
  key("Return");
  EXPECT_EQ(tank_->waitForExit(10s), 1);
  EXPECT_EQ(tank_->errorOutput(), "这台电脑需要支持 OpenGL 4.3 才能显示鱼缸。\n");
}

TEST_F(TankWindowTest, WithoutADisplayOneLineAndStatusOne) {
  // No display named, and one that refuses the connection (no server listens there).
  for (const char* display : {"DISPLAY=", "DISPLAY=:9999"}) {
    SCOPED_TRACE(display);
    tank_ = launch({}, {display, "WAYLAND_DISPLAY="});
    EXPECT_EQ(tank_->waitForExit(10s), 1);
    EXPECT_EQ(tank_->errorOutput(), "汐沫需要图形桌面会话才能运行：无法连接到显示服务器。\n");
  }
}

}  // namespace
}  // namespace ximo::testing
