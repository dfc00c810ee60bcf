// Command-line dispatch and the texts of --help, --version and an unknown option.
#include "app/rules/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace ximo {
namespace {

// Turns the arguments into a Launch and answers the modes that need no window. After the exact
// verify form, chooseLaunch scans from left to right, so the first help, version or refused
// argument decides, while the screensaver and background words take effect only once the whole
// list has passed. screensaverWindow reads an accepted list again for its window options.
// answerCommandLine returns an exit status, or nothing for a mode the caller must start.
constexpr std::string_view usage =
    "用法：ximo [选项]\n"
    "汐沫，放在桌面上的小鱼缸。不带选项时打开鱼缸窗口；鱼缸已经开着时把它带到前面。\n"
    "\n"
    "  --verify 目录   不开窗口，跑一遍校验脚本，把 13 张预览图写进该目录\n"
    "  --background    把鱼缸铺满每块屏幕，当作动态桌面背景\n"
    "  --screensaver   作为屏幕保护程序运行：画进 -window-id 窗口号 所指的窗口、\n"
    "                  -root 所指的根窗口或 XSCREENSAVER_WINDOW 所指的窗口\n"
    "  --help          显示本说明\n"
    "  --version       显示版本号\n"
    "\n"
    "也可以用 Qt 的标准选项，例如 -platform xcb。\n";

// Options that Qt's application object takes for itself (with one dash or two, "=value" or not).
constexpr std::array<std::string_view, 15> qtOptions = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",     "qmljsdebugger",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "reverse",    "session",
    "display",         "geometry",           "style",         "stylesheet", "widgetcount"};

// Needs an argument that starts with a dash, which chooseLaunch tests first. It drops one or two
// dashes and anything from "=" on: "--platform=xcb" is looked up as "platform".
bool isQtOption(std::string_view argument) {
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  const std::string_view name = argument.substr(0, argument.find('='));
  return std::find(qtOptions.begin(), qtOptions.end(), name) != qtOptions.end();
}

// "--verify" in any letter case: with the wrong number of arguments it starts the tank.
bool isVerifyWord(std::string_view argument) {
  constexpr std::string_view verify = "--verify";
  return argument.size() == verify.size() &&
         std::equal(argument.begin(), argument.end(), verify.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values, so the character is made unsigned
           // first.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

std::optional<std::uint32_t> parseWindowId(const std::string& text) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  // from_chars takes no "0x" prefix, so it is skipped here: "0x1A" is read as "1A" and gives 26,
  // while a bare "0x" leaves no digits and is refused below.
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(first, last, id, hex ? 16 : 10);
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return id;
}

ScreensaverWindow screensaverWindow(const std::vector<std::string>& arguments) {
  ScreensaverWindow window;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "-root") window.root = true;
    // The increment consumes the id so that it is not read as an option. When "-window-id" is
    // repeated, the last one counts.
    if (arguments[i] == "-window-id" && i + 1 < arguments.size())
      window.windowId = parseWindowId(arguments[++i]);
  }
  return window;
}

Launch chooseLaunch(const std::vector<std::string>& arguments) {
  if (arguments.size() == 3 && arguments[1] == "--verify")
    return {LaunchMode::verify, arguments[2]};
  // The search starts after the program path, so the list must hold at least that one entry.
  const auto has = [&arguments](std::string_view word) {
    return std::find(arguments.begin() + 1, arguments.end(), word) != arguments.end();
  };
  // Looked up before the scan, so "-root" and "-window-id" are also accepted ahead of
  // "--screensaver".
  const bool screensaver = has("--screensaver");
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help") return {LaunchMode::help, {}};
    if (argument == "--version") return {LaunchMode::version, {}};
    if (argument == "--screensaver" || argument == "--background") continue;
    if (screensaver && argument == "-root") continue;
    // A "-window-id" at the very end has no value and falls through to the test below, which
    // refuses it.
    if (screensaver && argument == "-window-id" && i + 1 < arguments.size()) {
      if (!parseWindowId(arguments[++i]))
        return {LaunchMode::unknownOption, argument + " " + arguments[i]};
      continue;
    }
    if (argument.starts_with('-') && !isVerifyWord(argument) && !isQtOption(argument)) {
      return {LaunchMode::unknownOption, argument};
    }
  }
  // When both words are given, the screensaver wins over the background.
  if (screensaver) return {LaunchMode::screensaver, {}};
  if (has("--background")) return {LaunchMode::background, {}};
  return {LaunchMode::tank, {}};
}

std::optional<int> answerCommandLine(const Launch& launch, std::ostream& out, std::ostream& err) {
  switch (launch.mode) {
    case LaunchMode::help:
      out << usage;
      return 0;
    case LaunchMode::version:
      out << "ximo " XIMO_VERSION "\n";
      return 0;
    case LaunchMode::unknownOption:
      err << "ximo：未知选项 " << launch.argument << "\n用 ximo --help 查看用法。\n";
      return 2;
    case LaunchMode::tank:
    case LaunchMode::verify:
    case LaunchMode::screensaver:
    case LaunchMode::background:
      break;
  }
  return std::nullopt;
}

}  // namespace ximo
