// Runs `ximo --verify` as a separate process with its own XDG_CONFIG_HOME and checks what it
// writes, prints and leaves behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. The status stays -1 unless the process started by std::system exited
// normally.
struct ProcessResult {
  int status = -1;
  std::string out, err;
};

// Reads the whole file as raw bytes, without newline translation. A file that cannot be opened
// gives an empty string, so a test that cares must also check the status or the text.
std::string slurp(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

class VerifyRun : public ::testing::Test {
 protected:
  // The settings folder exists before each run, which is why configFiles() lists "ximo" even when
  // no settings were stored.
  void SetUp() override { fs::create_directories(root_ / "config/ximo"); }

  // Runs the binary with XDG_CONFIG_HOME under the test's folder and extra environment settings.
  ProcessResult run(const std::vector<std::string>& arguments,
                    const std::string& environment = "") {
    // The environment text stays unquoted so that env sees each NAME=value as a word of its own.
    // Paths and arguments go in single quotes, which lets them hold spaces but not a single quote.
    std::string command = "env XDG_CONFIG_HOME='" + (root_ / "config").string() + "' " +
                          environment + " '" XIMO_BINARY "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // The captured output lies beside "config", not inside it, so it never shows up in
    // configFiles().
    command += " >'" + (root_ / "out").string() + "' 2>'" + (root_ / "err").string() + "'";
    ProcessResult result;
    // std::system waits for the command to end, so both output files are complete when they are
    // read below. Its result is a wait status, which has to be unpacked to get the exit code.
    const int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(root_ / "out");
    result.err = slurp(root_ / "err");
    return result;
  }

  // Lists bare names of folders as well as files, at any depth. Directory iteration has no fixed
  // order, so the names are sorted to compare with a literal list.
  std::vector<std::string> configFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "config")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before root_, which is initialised from it. Its destructor removes the
  // test's files when the fixture goes.
  const ximo::testing::TemporaryFolder folder_{"verify"};
  const fs::path root_ = folder_.path();
};

TEST_F(VerifyRun, WritesThePreviewsAndLeavesTheUsersSettingsAlone) {
  // The doubled backslashes put the escapes into the file as plain text. The test later compares
  // the file byte for byte, so even a rewrite with the same meaning would fail.
  const std::string settings =
      "[General]\naquarium.v1=@ByteArray({\"counts\":{\"guppy\":7},\"lighting\":\"\\xe5\\xa4\\x9c"
      "\\xe9\\x97\\xb4\",\"lens\":\"\\xe5\\xbe\\xae\\xe7\\xbc\\xa9\",\"swimmer\":true,\"pinned\":"
      "false})\n";
  std::ofstream(root_ / "config/ximo/ximo.conf", std::ios::binary) << settings;
  // Neither "deep" nor "er" exists yet, so the run has to create the parent folders too.
  const fs::path previews = root_ / "deep/er/previews";

  const ProcessResult result = run({"--verify", previews.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string prefix = "Stream rendered, fish consumed ";
  const std::string rest =
      " of 10 pellets.\n"
      "Verified 240 consecutive feeds, bounded food and waves, legacy scene migration.\n"
      "Verified both swimmer scales, day/night, six marine species, automatic and manual "
      "habitats, 0/240 fish, and preference migration.\n";
  // rfind with position 0 matches only at the start. This is an ASSERT because the number is
  // parsed from the text right after the prefix.
  ASSERT_EQ(result.out.rfind(prefix, 0), 0u) << result.out;
  std::size_t digits = 0;
  // The pellet count may differ between runs, so only the text around it is fixed. For "7 of 10
  // pellets." stoi sets digits to 1, and the comparison with rest begins one character past the
  // prefix.
  const int eaten = std::stoi(result.out.substr(prefix.size()), &digits);
  EXPECT_GE(eaten, 1);
  EXPECT_EQ(result.out.substr(prefix.size() + digits), rest) << result.out;
  EXPECT_EQ(slurp(root_ / "config/ximo/ximo.conf"), settings);
  EXPECT_EQ(configFiles(), std::vector<std::string>({"ximo", "ximo.conf"}));  // no scratch domain

  struct Preview {
    std::string name;
    int width, height;
  };
  std::vector<Preview> expected = {{"night-miniature.png", 1400, 700},
                                   {"empty.png", 1400, 700},
                                   {"reef.png", 1440, 810},
                                   {"full.png", 1400, 700},
                                   {"rapid-feed.png", 1400, 700}};
  for (int n : {18, 53, 101, 141})
    expected.push_back({"close-" + std::to_string(n) + ".png", 1400, 700});
  for (int n : {7, 45, 113, 264})
    expected.push_back({"stream-" + std::to_string(n) + ".png", 1400, 700});
  int files = 0;
  for (const auto& entry : fs::directory_iterator(previews)) files += entry.is_regular_file();
  // Five named pictures, four close-ups and four stream frames make 13. The count catches extra
  // files, the loop below missing or wrongly sized ones.
  EXPECT_EQ(files, 13);
  for (const Preview& preview : expected) {
    int width = 0, height = 0, channels = 0;
    // stbi_info reads the size from the header without decoding the pixels.
    ASSERT_TRUE(stbi_info((previews / preview.name).c_str(), &width, &height, &channels))
        << preview.name;
    EXPECT_EQ(width, preview.width) << preview.name;
    EXPECT_EQ(height, preview.height) << preview.name;
  }
}

TEST_F(VerifyRun, ADirectoryThatCannotBeMadeFailsWithThePlatformsError) {
  // A regular file stands where a parent folder is needed, so creating "blocker/previews" must
  // fail.
  std::ofstream(root_ / "blocker") << "a file, not a folder";
  const ProcessResult result = run({"--verify", (root_ / "blocker/previews").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // The message("…") form belongs to TankError; a platform error is expected as its plain text.
  EXPECT_EQ(result.err.find("message("), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(configFiles(), std::vector<std::string>({"ximo"}));  // scratch domain removed
}

TEST_F(VerifyRun, AScratchDomainThatCannotBeWrittenFailsTheStoredSettingsCheck) {
  // The folder made by SetUp has to go first, or the file of the same name could not be created.
  fs::remove_all(root_ / "config/ximo");
  std::ofstream(root_ / "config/ximo") << "a file where the settings folder belongs";
  const ProcessResult result = run({"--verify", (root_ / "previews").string()});
  EXPECT_EQ(result.status, 1);
  const std::string check = "check failed: scratch preferences domain written: 无法创建设置文件夹 ";
  // The leading newline requires the check to start a line of its own, after at least one earlier
  // line.
  EXPECT_NE(result.err.find("\n" + check), std::string::npos) << result.err;
  EXPECT_EQ(result.err.back(), '\n');
  EXPECT_EQ(result.out, "");
}

TEST_F(VerifyRun, WithoutAGpuDriver) {
  // Two separate ways to hide the graphics drivers: Mesa's driver search path and the EGL vendor
  // list. Either one alone must lead to the same error.
  for (const char* hidden :
       {"LIBGL_DRIVERS_PATH=/nonexistent", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"}) {
    const ProcessResult result = run({"--verify", (root_ / "never").string()}, hidden);
    EXPECT_EQ(result.status, 1) << hidden;
    EXPECT_EQ(result.err, "message(\"OpenGL 不可用\")\n") << hidden;
    // The failure has to come before the output folder is created.
    EXPECT_FALSE(fs::exists(root_ / "never")) << hidden;
  }
}

}  // namespace
