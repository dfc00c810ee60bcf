// What a domain file that cannot be read becomes, in another process as a user would start it
// (dropped to "nobody" when the tests run as root, so that permissions hold): it is kept aside, or
// left alone and never replaced, and what writers that died left behind is cleared at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <QString>
#include <QSysInfo>

#include "TemporaryFolder.h"
#include "model/Configuration.h"

namespace ximo {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
const bool asRoot = ::getuid() == 0;

unsigned modeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 01000;
}

// The file's bytes, whatever its mode (which is put back).
std::string fileText(const fs::path& path) {
  const unsigned mode = modeOf(path);
  ::chmod(path.c_str(), 0600);
  std::ifstream file(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(file), {});
  ::chmod(path.c_str(), mode);
  return text;
}

// A configuration folder of the user the probe runs as, holding the domain "keep".
class KeepingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_ / "ximo");
    for (const fs::path& own : {folder_.path(), folder_ / "ximo"}) giveAway(own);
    // The build tree may lie under a folder the dropped user cannot enter: run a copy from here.
    fs::copy_file(XIMO_STORE_PROBE, program_);
  }
  static void giveAway(const fs::path& path) {
    if (asRoot) {
      ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
    }
  }

  // The probe's output (its stderr included): the configuration it read, then "saved" or why the
  // save of `tetras` failed.
  std::string probe(const std::string& tetras = "") {
    const std::string command = std::string(asRoot ? "setpriv --reuid=65534 --regid=65534 "
                                                     "--clear-groups "
                                                   : "") +
                                "env XDG_CONFIG_HOME=" + folder_.path().string() + " " +
                                program_.string() + " keep " + tetras + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << output;
    return output;
  }
  // The tetras of the configuration the probe read.
  static std::int64_t tetrasRead(const std::string& output) {
    const std::size_t start = output.find('{');
    const std::string json = output.substr(start, output.find('\n', start) - start);
    return Configuration::decode(json).count(Species::tetra);
  }

  const testing::TemporaryFolder folder_{"keeping"};
  const fs::path program_ = folder_ / "ximo_store_probe";
  const fs::path file_ = folder_ / "ximo" / "keep.conf";
  const fs::path aside_ = folder_ / "ximo" / "keep.conf.corrupt";
};

TEST_F(KeepingTest, AFileThatCannotBeReadIsKeptAsideOrNeverReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> spoil;
    bool recordRead;       // the stored 5 tetras are used, else the default 8
    bool saved;            // the next change reaches the disk
    const char* said;      // a part of what the probe says at start-up ("" for nothing)
    const fs::path* kept;  // where the spoilt file is found whole; nothing when it was rewritten
    unsigned keptMode;     // the kept file's permission bits
  };
  const auto prefix = [](const std::string& text) {
    return [text](const fs::path& file) {
      const std::string record = fileText(file);
      std::ofstream(file, std::ios::binary) << text << record;
    };
  };
  const auto mode = [](unsigned bits) {
    return [bits](const fs::path& file) { fs::permissions(file, fs::perms(bits)); };
  };
  const Case cases[] = {
      {"a UTF-8 byte order mark", prefix("\xEF\xBB\xBF"), true, true, "", nullptr, 0},
      {"a junk line before the record", prefix("junk\n"), true, true, "1 行无法识别，已跳过",
       &aside_, 0600},
      {"lines that do not parse, mode 0640",
       [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << "\x01\x02\xff\n[[[\n";
         fs::permissions(file, fs::perms(0640));
       },
       false, true, "无法读取，已另存为", &aside_, 0640},
      {"mode 000", mode(0), false, true, "无法读取，已另存为", &aside_, 0},
      {"4 MB and more", [](const fs::path& file) { fs::resize_file(file, (4 << 20) + 1); }, false,
       true, "无法读取，已另存为", &aside_, 0600},
      {"mode 000 in a folder that takes no new file",
       [](const fs::path& file) {
         fs::permissions(file, fs::perms(0));
         fs::permissions(file.parent_path(), fs::perms(0555));
       },
       false, false, "无法读取，也无法另存副本，改用默认设置；在它能读取之前不保存设置。", &file_,
       0},
  };
  for (const Case& c : cases) {
    fs::permissions(file_.parent_path(), fs::perms(0755));
    fs::remove_all(aside_);
    fs::remove_all(file_);
    ASSERT_NE(probe("5").find("saved"), std::string::npos) << c.name;
    c.spoil(file_);
    const std::string spoilt = fileText(file_);

    const std::string output = probe("9");
    EXPECT_EQ(tetrasRead(output), c.recordRead ? 5 : 8) << c.name << ": " << output;
    EXPECT_EQ(output.find("\nsaved\n") != std::string::npos, c.saved) << c.name << ": " << output;
    const bool says = output.find(*c.said ? c.said : "汐沫") != std::string::npos;
    EXPECT_EQ(says, *c.said != 0) << c.name << ": " << output;
    if (c.kept) {
      EXPECT_EQ(modeOf(*c.kept), c.keptMode) << c.name;
      EXPECT_EQ(fileText(*c.kept), spoilt) << c.name << ": nothing of the user's is lost";
    }
    if (!c.saved) {
      EXPECT_NE(output.find("为保留它暂不保存"), std::string::npos) << c.name << ": " << output;
    }
  }
}

// A file left unreplaced is copied aside as soon as it can be read; the save after that goes
// through.
TEST_F(KeepingTest, AKeptFileIsCopiedAsideOnceItCanBeRead) {
  ASSERT_NE(probe("5").find("saved"), std::string::npos);
  const std::string record = fileText(file_);
  fs::permissions(file_, fs::perms(0));
  fs::permissions(file_.parent_path(), fs::perms(0555));
  const std::string output = probe("9 unlock 10");
  EXPECT_NE(output.find("为保留它暂不保存\nsaved\n"), std::string::npos) << output;
  EXPECT_EQ(fileText(aside_), record);
  EXPECT_EQ(tetrasRead(probe()), 10);
}

TEST_F(KeepingTest, WhatDeadWritersLeftIsRemovedAtStartUp) {
  ASSERT_NE(probe("5").find("saved"), std::string::npos);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process id that no longer runs
  const fs::path config = folder_ / "ximo";
  const fs::path temporary = fs::temp_directory_path();
  const std::string dead = std::to_string(child), live = std::to_string(::getpid());
  struct Leftover {
    fs::path file;
    bool removed;
    bool ours = true;  // owned by the probe's user
  };
  const Leftover leftovers[] = {
      {config / ".keep.conf.Ab12Cd", true},
      {config / ".keep.conf.Ab12Cd.lock", true},    // QSettings' own, for the temporary file
      {config / ".keep.conf.Ab12Cd.Xy34Zw", true},  // QSettings' save file
      {config / "keep.conf.lock", true},
      {config / ".keep.conf.Zz99Yy", false, false},  // another user's
      {config / ".keep.conf.toolong1", false},
      {config / ".other.conf.Ab12Cd", false},
      {temporary / (".ximo-read." + dead + ".Ab12Cd"), true},
      {temporary / (".ximo-read." + live + ".Ab12Cd"), false},
  };
  for (const Leftover& leftover : leftovers) {
    if (!leftover.ours && !asRoot) continue;  // no other user's file can be made
    std::ofstream(leftover.file) << dead << "\nximo_store_probe\n"
                                 << QSysInfo::machineHostName().toStdString() << "\n";
    if (leftover.ours) giveAway(leftover.file);
  }
  probe();
  for (const Leftover& leftover : leftovers) {
    if (!leftover.ours && !asRoot) continue;
    EXPECT_EQ(fs::exists(leftover.file), !leftover.removed) << leftover.file;
    fs::remove(leftover.file);
  }
}

}  // namespace
}  // namespace ximo
