// What the command line asks for: exactly "--verify" and a path choose the headless verify run;
// "--help" and "--version" are answered on standard output; "--screensaver" runs the tank as a
// screensaver hack (with XScreenSaver's "-window-id ID" and "-root"), "--background" as the live
// desktop background; any other argument that
// starts with "-" (other than "--verify" itself and Qt's own options) is refused with exit status
// 2; anything else starts the tank window.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ximo {

enum class LaunchMode { tank, verify, screensaver, background, help, version, unknownOption };

struct Launch {
  LaunchMode mode = LaunchMode::tank;
  std::string argument;  // the verify directory, or the unknown option
};

// The screensaver's window as its options give it: the one "-window-id" names (decimal or 0x
// hex), else the root window with "-root"; with neither, XSCREENSAVER_WINDOW's or its own.
struct ScreensaverWindow {
  std::optional<std::uint32_t> windowId;
  bool root = false;
};

// A window id as XScreenSaver writes it: decimal, or hexadecimal after "0x"; nothing when the
// text is not one (empty, signed, trailing characters, above 32 bits).
std::optional<std::uint32_t> parseWindowId(const std::string& text);

// The launch the arguments (program path first) ask for.
Launch chooseLaunch(const std::vector<std::string>& arguments);

// The window options of a screensaver launch (one that chooseLaunch accepted).
ScreensaverWindow screensaverWindow(const std::vector<std::string>& arguments);

// Answers help, version and an unknown option on the streams and returns the exit status;
// nothing for the tank and the verify run, which the caller starts.
std::optional<int> answerCommandLine(const Launch& launch, std::ostream& out, std::ostream& err);

}  // namespace ximo
