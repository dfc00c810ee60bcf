// The command-line table: which launch each argument list asks for, and what help, version and
// an unknown option print and return.
#include <gtest/gtest.h>

#include <sstream>

#include "app/rules/CommandLine.h"

namespace ximo {
namespace {

using Args = std::vector<std::string>;

// Two rules meet in this table. Exactly "--verify" plus one word is taken before the options are
// looked at, so "--verify --help" verifies into a folder of that name. Any other list is read from
// left to right, and the first help, version or unknown option settles it: "--version --bogus"
// prints the version, "--bogus --help" reports --bogus. --background and --screensaver do not end
// the reading, so a --help after them still wins.
TEST(CommandLine, ChoosesTheLaunchTheArgumentsAskFor) {
  struct Case {
    // The program's own name stands first, as in argv.
    Args arguments;
    LaunchMode mode;
    // The folder for verify, the offending option for unknownOption, empty for the other modes. A
    // bad window id is reported together with its option, as in "-window-id 0xz1".
    std::string argument;
  };
  const Case cases[] = {
      {{"ximo"}, LaunchMode::tank, ""},
      {{"ximo", "--verify", "/tmp/out"}, LaunchMode::verify, "/tmp/out"},
      {{"ximo", "--verify", "out"}, LaunchMode::verify, "out"},
      {{"ximo", "--verify", "--help"}, LaunchMode::verify, "--help"},  // a folder named so
      // Everything that is not exactly "--verify" and one path starts the tank, as it always has.
      {{"ximo", "--verify"}, LaunchMode::tank, ""},
      {{"ximo", "--verify", "a", "b"}, LaunchMode::tank, ""},
      {{"ximo", "--Verify", "x"}, LaunchMode::tank, ""},
      {{"ximo", "--VERIFY"}, LaunchMode::tank, ""},
      {{"ximo", "x", "--verify"}, LaunchMode::tank, ""},
      {{"ximo", "file.txt"}, LaunchMode::tank, ""},
      {{"ximo", "-platform", "xcb"}, LaunchMode::tank, ""},  // Qt's own options
      {{"ximo", "--platform=wayland"}, LaunchMode::tank, ""},
      {{"ximo", "-style=fusion", "-reverse"}, LaunchMode::tank, ""},
      {{"ximo", "--help"}, LaunchMode::help, ""},
      {{"ximo", "x", "--help", "--version"}, LaunchMode::help, ""},
      {{"ximo", "--version"}, LaunchMode::version, ""},
      {{"ximo", "--version", "--bogus"}, LaunchMode::version, ""},
      {{"ximo", "--bogus", "--help"}, LaunchMode::unknownOption, "--bogus"},
      {{"ximo", "-h"}, LaunchMode::unknownOption, "-h"},
      {{"ximo", "--verify=", "x"}, LaunchMode::unknownOption, "--verify="},
      {{"ximo", "--verify", "a", "-x"}, LaunchMode::unknownOption, "-x"},
      {{"ximo", "-"}, LaunchMode::unknownOption, "-"},
      {{"ximo", "--Help"}, LaunchMode::unknownOption, "--Help"},
      {{"ximo", "--background"}, LaunchMode::background, ""},
      {{"ximo", "-platform", "xcb", "--background"}, LaunchMode::background, ""},
      {{"ximo", "--screensaver"}, LaunchMode::screensaver, ""},
      {{"ximo", "--background", "--help"}, LaunchMode::help, ""},
      {{"ximo", "--screensaver", "--help"}, LaunchMode::help, ""},
      // The screensaver's own options mean nothing to the other launches.
      {{"ximo", "-root"}, LaunchMode::unknownOption, "-root"},
      {{"ximo", "--background", "-window-id", "12"}, LaunchMode::unknownOption, "-window-id"},
      {{"ximo", "--screensaver", "-window-id"}, LaunchMode::unknownOption, "-window-id"},
      {{"ximo", "--screensaver", "-window-id", "0xz1"},
       LaunchMode::unknownOption,
       "-window-id 0xz1"},
      {{"ximo", "--screensaver", "-window"}, LaunchMode::unknownOption, "-window"},
  };
  for (const Case& c : cases) {
    std::string line;
    // The joined list names the failing row, because the expectations below are the same two
    // source lines for each case.
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const Launch launch = chooseLaunch(c.arguments);
    EXPECT_EQ(launch.mode, c.mode);
    EXPECT_EQ(launch.argument, c.argument);
  }
}

// The id and the root flag are read independently of each other and of where --screensaver stands,
// so the last row yields both.
TEST(CommandLine, ReadsTheScreensaverWindow) {
  struct Case {
    Args arguments;
    // Nothing means that no id was given, which is different from id 0, a number parseWindowId
    // accepts.
    std::optional<std::uint32_t> windowId;
    bool root;
  };
  // 0x400007 is 4194311, so the decimal and the hexadecimal row ask for the same window.
  const Case cases[] = {
      {{"ximo", "--screensaver"}, std::nullopt, false},
      {{"ximo", "--screensaver", "-root"}, std::nullopt, true},
      {{"ximo", "-root", "--screensaver"}, std::nullopt, true},
      {{"ximo", "--screensaver", "-window-id", "4194311"}, 4194311, false},
      {{"ximo", "--screensaver", "-window-id", "0x400007"}, 0x400007, false},
      {{"ximo", "--screensaver", "-window-id", "0XFFFFFFFF"}, 0xFFFFFFFF, false},
      {{"ximo", "-window-id", "0x1", "--screensaver", "-root"}, 1, true},
  };
  for (const Case& c : cases) {
    // The mode is checked as well because -root and -window-id are unknown options to the other
    // launches.
    EXPECT_EQ(chooseLaunch(c.arguments).mode, LaunchMode::screensaver);
    const ScreensaverWindow window = screensaverWindow(c.arguments);
    EXPECT_EQ(window.windowId, c.windowId) << c.arguments.back();
    EXPECT_EQ(window.root, c.root) << c.arguments.back();
  }
}

// The whole text has to be an unsigned number of 32 bits. A sign, a leading space or a trailing
// letter refuses it, so "12a" is not read as 12, and hexadecimal digits need the 0x prefix.
// 4294967295 is the largest id; one more gives nothing instead of wrapping round to 0.
TEST(CommandLine, ParsesWindowIdsAsXScreenSaverWritesThem) {
  const std::pair<std::string, std::optional<std::uint32_t>> cases[] = {
      {"0", 0},
      {"123", 123},
      {"0x1a", 0x1a},
      {"0X1A", 0x1a},
      {"4294967295", 0xFFFFFFFF},
      {"4294967296", std::nullopt},
      {"0x100000000", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"12a", std::nullopt},
      {" 12", std::nullopt},
      {"1a", std::nullopt},
  };
  // The quotes make the empty text and the leading space visible in a failure message.
  for (const auto& [text, id] : cases) EXPECT_EQ(parseWindowId(text), id) << '"' << text << '"';
}

TEST(CommandLine, AnswersHelpVersionAndUnknownOptions) {
  struct Case {
    Launch launch;
    // The exit status once the command line has been answered; nothing for tank and verify, which
    // print nothing here.
    std::optional<int> status;
    std::string out, err;
  };
  const std::string hint = "用 ximo --help 查看用法。\n";
  // The version goes to standard output with status 0, an unknown option to the error stream with
  // status 2. XIMO_VERSION has to be a string literal, since it is joined to its neighbours at
  // compile time.
  const Case cases[] = {
      {{LaunchMode::version, ""}, 0, "ximo " XIMO_VERSION "\n", ""},
      {{LaunchMode::unknownOption, "--bogus"}, 2, "", "ximo：未知选项 --bogus\n" + hint},
      {{LaunchMode::tank, ""}, std::nullopt, "", ""},
      {{LaunchMode::verify, "/tmp/out"}, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    // Fresh streams for each row, so that no text carries over from the row before.
    std::ostringstream out, err;
    EXPECT_EQ(answerCommandLine(c.launch, out, err), c.status) << c.launch.argument;
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }

  // Help is checked apart from the table, by its first line and the options it names, so the rest
  // of its wording can change without touching this test.
  std::ostringstream out, err;
  EXPECT_EQ(answerCommandLine({LaunchMode::help, ""}, out, err), 0);
  EXPECT_TRUE(err.str().empty());
  EXPECT_TRUE(out.str().starts_with("用法：ximo [选项]\n"));
  for (const char* option : {"--verify 目录", "--background", "--screensaver", "-window-id",
                             "-root", "--help", "--version"}) {
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace ximo
