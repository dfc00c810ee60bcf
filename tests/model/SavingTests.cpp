// Saving a store's configuration past what can stand in the way on disk: obstacles that make a
// save fail (reported once, in Chinese, and cleared by the next save that succeeds) and leftovers
// of other writers that are cleared at once (an ownerless lock file, an empty folder, the lock of
// a process that has died).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QLockFile>
#include <QString>
#include <QSysInfo>

#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SavingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr) << "tests must not touch real settings";
    store_ = std::make_unique<AquariumStore>(scratch_.open());
    path_ = store_->preferences().filePath();
    fs::create_directories(fs::path(path_).parent_path());
  }
  void TearDown() override {
    store_.reset();
    fs::remove_all(path_);
    fs::remove_all(path_ + ".lock");
  }

  // One change of the configuration, written to disk (or not) before this returns.
  bool save(int tetras) {
    store_->update([tetras](Configuration& c) { c.counts["tetra"] = tetras; });
    return store_->preferences().flush(10s);
  }
  int storedTetras() { return AquariumStore(scratch_.open()).config().count(Species::tetra); }

  const ScratchDomain scratch_{"test.saving."};
  std::string path_;
  std::unique_ptr<AquariumStore> store_;
};

TEST_F(SavingTest, ObstaclesFailTheSaveOnceInChineseAndTheNextGoodSaveClearsIt) {
  struct Case {
    const char* name;
    std::function<void(const std::string&path)> block, unblock;
    const char* reason;  // a part of the failure text
  };
  std::unique_ptr<QLockFile> held;  // as another writer of the domain would hold it
  const Case cases[] = {
      {"a folder at the file's place",
       [](auto& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       [](auto& p) { fs::remove_all(p); }, "不是普通文件"},
      {"a FIFO at the file's place",
       [](auto& p) {
         fs::remove(p);
         ::mkfifo(p.c_str(), 0600);
       },
       [](auto& p) { fs::remove(p); }, "不是普通文件"},
      {"a folder with files at the lock's place",
       [](auto& p) { fs::create_directories(p + ".lock/inside"); },
       [](auto& p) { fs::remove_all(p + ".lock"); }, "文件夹"},
      {"a lock that a live process holds",
       [&](auto& p) {
         held = std::make_unique<QLockFile>(QString::fromStdString(p + ".lock"));
         ASSERT_TRUE(held->tryLock(0));
       },
       [&](auto&) { held.reset(); }, "锁定"},
  };
  int tetras = 1;
  for (const Case& test : cases) {
    test.block(path_);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save(++tetras)) << test.name;
    EXPECT_FALSE(save(++tetras)) << test.name;  // the same reason again is not reported again
    const std::string report = ::testing::internal::GetCapturedStderr();
    const auto failure = store_->saveFailure();
    ASSERT_TRUE(failure.has_value()) << test.name;
    EXPECT_NE(failure->find(test.reason), std::string::npos) << test.name << ": " << *failure;
    EXPECT_EQ(report, "汐沫：设置无法保存：" + *failure + "\n") << test.name;
    EXPECT_EQ(store_->config().count(Species::tetra), tetras) << "kept in memory";

    test.unblock(path_);
    EXPECT_TRUE(save(++tetras)) << test.name;
    EXPECT_FALSE(store_->saveFailure().has_value()) << test.name;
    EXPECT_EQ(storedTetras(), tetras) << test.name << ": the latest configuration wins";
  }
}

TEST_F(SavingTest, LeftoverLocksAreClearedAtOnce) {
  const auto old = [](const std::string& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
  };
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process id that no longer runs
  const std::function<void(const std::string&)> leftovers[] = {
      [&](auto& lock) {
        std::ofstream{lock};
        old(lock);
      },  // killed before it wrote
      [&](auto& lock) {
        std::ofstream(lock) << "garbage";
        old(lock);
      },                                               // not a lock's contents
      [](auto& lock) { fs::create_directory(lock); },  // an empty folder
      [&](auto& lock) {
        std::ofstream(lock) << child << "\nximo\n"
                            << QSysInfo::machineHostName().toStdString() << "\n";
      },
  };
  int tetras = 1;
  for (const auto& leave : leftovers) {
    leave(path_ + ".lock");
    // A lock left standing would fail the save ("locked by another process").
    EXPECT_TRUE(save(++tetras)) << tetras << ": " << store_->saveFailure().value_or("");
    EXPECT_EQ(storedTetras(), tetras);
  }
}

}  // namespace
}  // namespace ximo
