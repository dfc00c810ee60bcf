// The live desktop background on a virtual X server under openbox: one DESKTOP-type window the
// size of the screen, on every desktop and below a normal window; it draws, feeds at a click,
// draws nothing while a window covers it or the screen is locked, and again afterwards; a second
// start leaves at once with status 0; SIGTERM ends it with status 0; the tank's menu item starts
// and stops it. It follows the settings the tank saves while it runs, and never writes them. With
// two monitors there is one background on each, at its geometry.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "XSession.h"
#include "app/session/BackgroundInstance.h"
#include "model/AquariumStore.h"

namespace ximo::testing {
namespace {

using namespace std::chrono_literals;

bool isDesktop(const std::string& window) {
  const auto types = windowTypes(window);
  return std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DESKTOP") != types.end();
}

// The background windows by their geometry, left to right.
std::vector<QRect> backgrounds() {
  std::vector<QRect> frames;
  for (const std::string& window : programWindows()) {
    if (isDesktop(window)) frames.push_back(windowGeometry(window));
  }
  std::sort(frames.begin(), frames.end(),
            [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
  return frames;
}

// Whether the pictures of `area` change within half a second.
bool drawing(const QRect& area) {
  const QImage first = screenshot(area);
  sleepFor(500ms);
  return differingPixels(first, screenshot(area)) > 50;
}

// Settled once half a second passes without a tick of processor time.
bool settlesIdle(const Process& process) {
  return waitUntil(
      [&] {
        const double before = process.cpuSeconds();
        sleepFor(500ms);
        return process.cpuSeconds() - before < 0.01;
      },
      15s);
}

std::unique_ptr<Process> startXlogo(const TempHome& home, const std::string& geometry) {
  auto process =
      std::make_unique<Process>(std::vector<std::string>{"xlogo", "-geometry", geometry}, home);
  const bool shown =
      waitUntil([] { return !shell("xdotool search --onlyvisible --class xlogo").empty(); }, 10s);
  return shown ? std::move(process) : nullptr;
}

TEST(Background, ADesktopWindowBelowTheOthersThatDrawsFeedsAndRestsWhenCoveredOrLocked) {
  TempHome home;
  home.writeConfiguration(emptyTank);
  const auto manager = startWindowManager(home);
  const auto normal = startXlogo(home, "400x300+900+500");
  ASSERT_TRUE(normal);
  const std::string normalWindow = shell("xdotool search --onlyvisible --class xlogo");

  // A session bus of its own, where the screen's lock is announced.
  const std::string bus = "unix:path=" + (home.path() / "run/bus").string();
  Process daemon({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, home);
  ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(home.path() / "run/bus"); }, 10s));
  Process background({XIMO_PROGRAM, "--background"}, home, {"DBUS_SESSION_BUS_ADDRESS=" + bus});
  ASSERT_TRUE(waitUntil([] { return backgrounds().size() == 1; }, 20s)) << background.errorOutput();
  EXPECT_EQ(backgrounds().front(), QRect(0, 0, 1440, 900));
  std::string window;
  for (const std::string& id : programWindows()) window = isDesktop(id) ? id : window;
  EXPECT_EQ(windowDesktop(window), 0xFFFFFFFFu) << "on every desktop";
  const std::string normalId = normalWindow.substr(0, normalWindow.find('\n'));
  std::vector<std::string> stacking;
  const auto position = [&](const std::string& id) {
    return std::find(stacking.begin(), stacking.end(), id) - stacking.begin();
  };
  // Once the window manager lists both.
  waitUntil(
      [&] {
        stacking = clientStacking();
        const auto size = static_cast<std::ptrdiff_t>(stacking.size());
        return position(window) < size && position(normalId) < size;
      },
      5s);
  EXPECT_LT(position(window), position(normalId)) << "below the normal window";

  const QRect water(100, 200, 600, 400);
  EXPECT_TRUE(waitUntil([&] { return drawing(water); }, 10s)) << "it draws";

  // A second start finds it running: nothing new, status 0.
  Process second({XIMO_PROGRAM, "--background"}, home);
  EXPECT_EQ(second.waitForExit(30s), 0);
  EXPECT_EQ(backgrounds().size(), 1u);

  // A click on the water drops food: the upper third around the click changes far more than it
  // does by itself.
  const QRect drop(350, 60, 100, 300);
  const QImage before = screenshot(drop);
  sleepFor(600ms);
  const QImage still = screenshot(drop);
  click(400, 450);
  sleepFor(600ms);
  const int unfedChange = differingPixels(before, still, 40);
  const int fedChange = differingPixels(still, screenshot(drop), 40);
  EXPECT_GT(fedChange, 4 * unfedChange + 10) << "unfed change " << unfedChange;

  auto cover = startXlogo(home, "1440x900+0+0");
  ASSERT_TRUE(cover);
  EXPECT_TRUE(settlesIdle(background)) << "the covered background keeps drawing";
  cover.reset();
  EXPECT_TRUE(waitUntil([&] { return drawing(water); }, 10s)) << "it draws again when uncovered";

  // The session's screensaver says the screen is locked, then unlocked.
  const auto announceLock = [&](bool locked) {
    shell("dbus-send --bus=" + bus + " --type=signal /org/freedesktop/ScreenSaver " +
          "org.freedesktop.ScreenSaver.ActiveChanged boolean:" + (locked ? "true" : "false"));
  };
  announceLock(true);
  EXPECT_TRUE(settlesIdle(background)) << "the background keeps drawing behind the lock";
  announceLock(false);
  EXPECT_TRUE(waitUntil([&] { return drawing(water); }, 10s)) << "it draws again when unlocked";

  kill(background.pid(), SIGTERM);
  EXPECT_EQ(background.waitForExit(5s), 0) << background.errorOutput();
}

// Fish in the picture: far more of it changes against the empty tank than the empty tank's own
// water changes from one moment to the next.
TEST(Background, FollowsTheSettingsTheTankSavesWithoutWritingThem) {
  TempHome home;
  home.writeConfiguration(emptyTank);
  const std::filesystem::path settings = home.path() / "config/ximo/ximo.conf";
  const auto manager = startWindowManager(home);
  Process background({XIMO_PROGRAM, "--background"}, home);
  ASSERT_TRUE(waitUntil([] { return backgrounds().size() == 1; }, 20s)) << background.errorOutput();
  const QRect water(100, 200, 1240, 600);
  ASSERT_TRUE(waitUntil([&] { return drawing(water); }, 10s));
  const QImage emptyShot = screenshot(water);
  sleepFor(500ms);
  const int waterChange = differingPixels(emptyShot, screenshot(water), 40);

  // Saved by the tank's own store, in a burst, as a dragged stepper does.
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  {
    AquariumStore tank;
    for (const int tetras : {2, 8, 20}) {
      tank.update([tetras](Configuration& config) {
        config.counts["tetra"] = tetras;
        config.counts["guppy"] = tetras;
      });
    }
    ASSERT_TRUE(tank.preferences().flush());
  }
  const std::string saved = fileBytes(settings);
  int fishChange = 0;
  EXPECT_TRUE(waitUntil(
      [&] {
        fishChange = differingPixels(emptyShot, screenshot(water), 40);
        return fishChange > 4 * waterChange + 2000;
      },
      10s))
      << "no fish appeared: " << fishChange << " pixels changed, the water alone " << waterChange;
  EXPECT_EQ(fileBytes(settings), saved) << "the background wrote the settings";

  // A file that cannot be read keeps the fish, and stays as it is.
  const std::string junk = "[General\nnot a domain file \x01\x02\n";
  std::ofstream(settings, std::ios::binary) << junk;
  sleepFor(1s);
  EXPECT_GT(differingPixels(emptyShot, screenshot(water), 40), 4 * waterChange + 2000)
      << "the fish went with the unreadable file";
  EXPECT_EQ(fileBytes(settings), junk);

  kill(background.pid(), SIGTERM);
  EXPECT_EQ(background.waitForExit(5s), 0) << background.errorOutput();
  EXPECT_EQ(fileBytes(settings), junk);
  EXPECT_FALSE(std::filesystem::exists(settings.string() + ".corrupt")) << "nothing set aside";
  EXPECT_EQ(background.errorOutput(), "");
}

// What the tank's menu item does: start the background beside it, see it running, stop it.
TEST(Background, TheTanksMenuItemStartsAndStopsIt) {
  TempHome home;
  home.writeConfiguration(emptyTank);
  // The background started from here inherits this process's settings and runtime folders.
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home.path() / "run").c_str(), 1);
  EXPECT_FALSE(BackgroundInstance::running());
  EXPECT_FALSE(BackgroundInstance::stop()) << "nothing to stop";
  ASSERT_TRUE(BackgroundInstance::start(XIMO_PROGRAM));
  EXPECT_TRUE(waitUntil([] { return backgrounds().size() == 1; }, 20s));
  EXPECT_TRUE(BackgroundInstance::running());
  EXPECT_TRUE(BackgroundInstance::stop());
  EXPECT_TRUE(
      waitUntil([] { return backgrounds().empty() && !BackgroundInstance::running(); }, 10s));
}

// Run on a server of two X screens of different sizes (XVFB_SCREENS): Xvfb's RandR ignores added
// monitors and its Xinerama stacks its screens at one place, so separate screens are the way it
// gives a program two monitors.
TEST(Background, OneOnEveryMonitorAtItsGeometry) {
  TempHome home;
  home.writeConfiguration(emptyTank);
  Process background({XIMO_PROGRAM, "--background"}, home);
  ASSERT_TRUE(waitUntil([] { return backgrounds().size() == 2; }, 20s))
      << backgrounds().size() << " windows; " << background.errorOutput();
  std::vector<QSize> sizes;
  for (const QRect& frame : backgrounds()) {
    EXPECT_EQ(frame.topLeft(), QPoint(0, 0));
    sizes.push_back(frame.size());
  }
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(sizes, (std::vector<QSize>{{800, 600}, {1024, 768}}));
}

}  // namespace
}  // namespace ximo::testing
