// Test helper process: opens a store over the named domain and prints its configuration's JSON,
// so that tests can check what another process reads from disk. Then it takes steps in order: a
// number saves that many tetras and prints "saved" or why the save failed; "unlock" makes the
// domain file readable and its folder writable for this user.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "model/AquariumStore.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto preferences = ximo::Preferences::suite(argv[1]);
  if (!preferences) return 3;
  ximo::AquariumStore store(std::move(*preferences));
  std::puts(store.config().encode().c_str());
  for (int step = 2; step < argc; ++step) {
    const std::string what = argv[step];
    if (what == "unlock") {
      const std::string file = store.preferences().filePath();
      ::chmod(std::filesystem::path(file).parent_path().c_str(), 0755);
      ::chmod(file.c_str(), 0600);
      continue;
    }
    const int tetras = std::stoi(what);
    store.update([tetras](ximo::Configuration& c) { c.counts["tetra"] = tetras; });
    const bool saved = store.preferences().flush(std::chrono::seconds(10));
    std::puts(saved ? "saved" : store.saveFailure().value_or("timed out").c_str());
    std::fflush(stdout);
  }
  return 0;
}
