// Prints how long AquariumStore::update holds the calling (interface) thread, and how long the
// save then takes to reach the disk, with the domain's lock free, held by a live writer, left
// behind as an empty file or a folder, and with a write-back that is slow (every save waits on a
// lock that another thread holds for a while). Runs on a scratch domain under a temporary
// XDG_CONFIG_HOME.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QLockFile>
#include <QString>

#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void measure(const char* name, const std::function<void(const std::string&)>& obstacle,
             const std::function<void()>& clear) {
  const ximo::ScratchDomain domain("bench.save-stall.");
  ximo::AquariumStore store(domain.open());
  const std::string path = store.preferences().filePath();
  fs::create_directories(fs::path(path).parent_path());
  obstacle(path + ".lock");

  // A burst of changes, as a held stepper button or a slider drag makes them.
  std::vector<double> stalls;
  const auto start = Clock::now();
  for (int i = 0; i < 120; ++i) {
    const auto before = Clock::now();
    store.update([i](ximo::Configuration& c) { c.counts["tetra"] = i % 25; });
    stalls.push_back(milliseconds(Clock::now() - before));
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  const bool saved = store.preferences().flush(std::chrono::seconds(20));
  const double toDisk = milliseconds(Clock::now() - start);
  clear();
  std::sort(stalls.begin(), stalls.end());
  std::printf("%-34s update(): median %.3f ms, longest %.3f ms; burst on disk after %.0f ms (%s)\n",
              name, stalls[stalls.size() / 2], stalls.back(), toDisk,
              saved ? "saved" : store.saveFailure().value_or("not yet").c_str());
}

}  // namespace

int main() {
  const fs::path home = fs::temp_directory_path() / "ximo-bench-save-stall";
  fs::remove_all(home);
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);

  std::unique_ptr<QLockFile> held;
  std::thread holder;
  measure(
      "lock free", [](auto&) {}, [] {});
  measure(
      "lock held by a live writer",
      [&](const std::string& lock) {
        held = std::make_unique<QLockFile>(QString::fromStdString(lock));
        held->tryLock(0);
      },
      [&] { held.reset(); });
  measure(
      "empty lock file left by a kill",
      [](const std::string& lock) {
        std::ofstream{lock};
        fs::last_write_time(lock, fs::file_time_type::clock::now() - std::chrono::hours(1));
      },
      [] {});
  measure(
      "empty folder at the lock's path",
      [](const std::string& lock) { fs::create_directory(lock); }, [] {});
  // A slow disk: each write waits about 300 ms for the lock another writer holds meanwhile.
  measure(
      "slow write-back (300 ms per save)",
      [&](const std::string& lock) {
        holder = std::thread([lock] {
          for (int i = 0; i < 8; ++i) {
            QLockFile other(QString::fromStdString(lock));
            if (other.tryLock(1000)) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        });
      },
      [&] { holder.join(); });
  fs::remove_all(home);
  return 0;
}
