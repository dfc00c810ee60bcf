// Test helpers for the real tank window on the X server named by DISPLAY (a virtual one, started
// by with-xvfb.sh): launching the program with its own settings folder, finding its window, moving
// and clicking the pointer and typing with xdotool, screenshots, and the process's CPU time.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include "TemporaryFolder.h"

namespace ximo::testing {

// A configuration with no fish, full daylight, not pinned: what changes on screen is water,
// bubbles and food.
inline constexpr const char* emptyTank =
    R"({"counts":{"tetra":0,"guppy":0,"angel":0,"cory":0},"lighting":"白昼","lens":"近景",)"
    R"("swimmer":false,"pinned":false})";

// The tank's smallest size, which its size hints ask for once it is shown.
inline constexpr QSize smallestTank(420, 210);

// Runs a shell command and answers its standard output (empty when it fails).
std::string shell(const std::string& command);

// A temporary settings, runtime and scratch folder, removed at the end.
class TempHome {
 public:
  TempHome();
  const std::filesystem::path& path() const { return folder_.path(); }
  // Writes the configuration's JSON text where the program reads it, and nothing else.
  void writeConfiguration(const std::string& json) const;

 private:
  ximo::testing::TemporaryFolder folder_{"window"};
};

// A running process (the tank, or the window manager).
class Process {
 public:
  // `environment` entries (NAME=value) are added to this process's own.
  Process(const std::vector<std::string>& arguments, const TempHome& home,
          const std::vector<std::string>& environment = {});
  ~Process();  // kills the process if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the process has ended within the timeout; nothing when it still runs
  // (or was ended by a signal: then -signal).
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  // User plus system CPU time so far, in seconds.
  double cpuSeconds() const;
  // What the process wrote on standard error so far.
  std::string errorOutput() const;

 private:
  std::filesystem::path errorFile_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Starts openbox and waits until it manages the screen.
std::unique_ptr<Process> startWindowManager(const TempHome& home);

// GNOME's compositor, headless (1440 × 900), with XWayland, on the home's runtime folder and a
// private session bus; both are stopped with it. While it runs, this process's DISPLAY and
// XAUTHORITY name its XWayland server, so the X tools here (xdotool, import) talk to it.
class GnomeSession {
 public:
  explicit GnomeSession(const TempHome& home);
  ~GnomeSession();
  // Whether the compositor and its XWayland server came up.
  bool running() const { return !display_.empty(); }
  // For the tank as an X11 client through XWayland, or as a native Wayland client.
  std::vector<std::string> x11Environment() const;
  std::vector<std::string> waylandEnvironment() const;

 private:
  std::unique_ptr<Process> bus_, compositor_;
  std::string busAddress_, waylandName_, display_, xauthority_;
  std::string previousDisplay_, previousXauthority_;
};

// The program's window: found by its title, visible; nothing after the timeout.
std::optional<std::string> findTankWindow(std::chrono::milliseconds timeout);
// Waits until the tank's window is ready to be driven: its first frames drawn (seconds on a loaded
// machine with llvmpipe) and its own size limits back (it opens at a fixed size, then a grip or
// the window manager can resize it). Answers whether it got there within the timeout.
bool waitUntilTankReady(const std::string& window, std::chrono::milliseconds timeout);
// The window's geometry on the screen (client area, no window-manager frame).
QRect windowGeometry(const std::string& window);
bool windowVisible(const std::string& window);
// Every visible window with the program's title (the tank, the settings panel, an alert).
std::vector<std::string> programWindows();
// The names of the window's _NET_WM_STATE atoms (e.g. "_NET_WM_STATE_ABOVE"), whether it has one,
// and its desktop.
std::vector<std::string> windowStates(const std::string& window);
bool windowHasState(const std::string& window, const std::string& state);
std::optional<std::uint32_t> windowDesktop(const std::string& window);
// The names of the window's _NET_WM_WINDOW_TYPE atoms (e.g. "_NET_WM_WINDOW_TYPE_DESKTOP").
std::vector<std::string> windowTypes(const std::string& window);
// The window manager's client windows from the bottom of the stack to the top.
std::vector<std::string> clientStacking();
// What the window's WM_NORMAL_HINTS ask of the window manager: the minimum size (empty when none)
// and the aspect range as min x, min y, max x, max y (nothing when none).
struct SizeHints {
  QSize minimum;
  std::optional<std::array<std::uint32_t, 4>> aspect;
};
SizeHints windowSizeHints(const std::string& window);

void movePointer(int x, int y);
void click(int x, int y, int button = 1);
// Presses at one point, moves in steps to another and releases there.
void drag(const QPoint& from, const QPoint& to);
void key(const std::string& keys);  // xdotool key names, e.g. "ctrl+p"

// A file's bytes; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path& file);

// The whole screen, or a part of it.
QImage screenshot();
QImage screenshot(const QRect& area);
// One window's own picture (under a compositor the root window shows nothing).
QImage windowShot(const std::string& window);

// Pixels of `a` and `b` (same size) whose colours differ by more than `threshold` in any channel.
int differingPixels(const QImage& a, const QImage& b, int threshold = 24);
// Pixels within `tolerance` (per channel) of a colour.
int pixelsNear(const QImage& image, QRgb colour, int tolerance);
// Distinct colours, as a measure of "not a uniform picture".
int distinctColours(const QImage& image);

void sleepFor(std::chrono::milliseconds duration);

// Polls `condition` until it holds or the timeout passes; answers whether it held.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    sleepFor(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace ximo::testing
