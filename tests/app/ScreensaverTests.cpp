// The screensaver hack on a virtual X server: it draws the stored tank into the window it is
// given (by -window-id, by XSCREENSAVER_WINDOW, or the root with -root) at that window's size
// and follows its resizes, ends at SIGTERM with status 0, and leaves the settings file as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <sstream>

#include "XSession.h"

namespace ximo::testing {
namespace {

using namespace std::chrono_literals;

// Fish, daylight: a picture of many colours wherever the tank is drawn.
const char* const dayTank =
    R"({"counts":{"tetra":6,"guppy":6,"angel":2,"cory":2},"lighting":"白昼","lens":"近景",)"
    R"("swimmer":false,"pinned":false})";

std::string hex(const std::string& decimal) {
  std::ostringstream text;
  text << "0x" << std::hex << std::stoul(decimal);
  return text.str();
}

// The hack's window: the program's one window, at `size`.
bool hackWindowIs(const QSize& size) {
  const std::vector<std::string> windows = programWindows();
  return windows.size() == 1 && windowGeometry(windows.front()).size() == size;
}

TEST(Screensaver, DrawsIntoItsWindowAtItsSizeAndEndsAtSigterm) {
  enum class Naming { windowIdHex, environment, root };
  for (const Naming naming : {Naming::windowIdHex, Naming::environment, Naming::root}) {
    SCOPED_TRACE(static_cast<int>(naming));
    TempHome home;
    home.writeConfiguration(dayTank);
    const std::filesystem::path settings = home.path() / "config/ximo/ximo.conf";
    const std::string bytesBefore = fileBytes(settings);
    const auto timeBefore = std::filesystem::last_write_time(settings);

    std::unique_ptr<Process> host;
    std::string hostWindow;
    QRect area(0, 0, 1440, 900);
    std::vector<std::string> arguments = {XIMO_PROGRAM, "--screensaver"};
    std::vector<std::string> environment;
    if (naming != Naming::root) {
      area = QRect(100, 80, 640, 360);
      host = std::make_unique<Process>(
          std::vector<std::string>{"xlogo", "-geometry", "640x360+100+80"}, home);
      ASSERT_TRUE(waitUntil(
          [&] {
            return !(hostWindow = shell("xdotool search --onlyvisible --class xlogo")).empty();
          },
          10s));
      hostWindow = hostWindow.substr(0, hostWindow.find('\n'));
      if (naming == Naming::windowIdHex) {
        arguments.insert(arguments.end(), {"-window-id", hex(hostWindow)});
      } else {
        environment.push_back("XSCREENSAVER_WINDOW=" + hostWindow);
      }
    } else {
      arguments.push_back("-root");
    }
    const QImage empty = screenshot(area);
    Process hack(arguments, home, environment);

    ASSERT_TRUE(waitUntil([&] { return hackWindowIs(area.size()); }, 20s)) << hack.errorOutput();
    EXPECT_TRUE(waitUntil(
        [&] {
          const QImage shot = screenshot(area);
          return distinctColours(shot) > 400 && differingPixels(shot, empty) > area.width() * 50;
        },
        10s))
        << "the tank is drawn over the whole window";
    if (host) {
      shell("xdotool windowsize " + hostWindow + " 800 450");
      EXPECT_TRUE(waitUntil([] { return hackWindowIs({800, 450}); }, 5s)) << "it follows a resize";
    }

    kill(hack.pid(), SIGTERM);
    EXPECT_EQ(hack.waitForExit(1s), 0) << "within a second of SIGTERM: " << hack.errorOutput();
    EXPECT_EQ(fileBytes(settings), bytesBefore);
    EXPECT_EQ(std::filesystem::last_write_time(settings), timeBefore);
    EXPECT_EQ(hack.errorOutput(), "");
  }
}

TEST(Screensaver, AWindowThatIsNotThereIsOneLineAndStatusOne) {
  TempHome home;
  Process hack({XIMO_PROGRAM, "--screensaver", "-window-id", "0x7ffffff"}, home);
  // Qt's start alone takes seconds on a loaded machine.
  EXPECT_EQ(hack.waitForExit(40s), 1);
  EXPECT_EQ(hack.errorOutput(), "ximo：找不到要画进去的窗口 0x7ffffff\n");
}

}  // namespace
}  // namespace ximo::testing
