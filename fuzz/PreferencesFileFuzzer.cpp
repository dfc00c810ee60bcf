// Fuzzes the preferences file layer: any bytes as a domain's file load without a crash, a store
// over them starts from what it can read, and after one write a fresh domain reads back exactly
// what was written (the configuration, and the file's other readable keys kept).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/AquariumStore.h"

namespace {

namespace fs = std::filesystem;

const std::string domainName = "fuzz";
fs::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fs::temp_directory_path() / ("ximo-fuzz-preferences-" + std::to_string(::getpid()));
  fs::create_directories(folder / "ximo");
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = folder / "ximo" / (domainName + ".conf");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::optional<ximo::Bytes> frame;
  ximo::Configuration expected;
  {
    ximo::AquariumStore store(*ximo::Preferences::suite(domainName));
    frame = store.preferences().data("XimoTank");
    store.update(
        [](ximo::Configuration& c) { c.counts["tetra"] = c.count(ximo::Species::tetra) + 1; });
    expected = store.config();
    if (!store.preferences().flush()) std::abort();
  }
  ximo::AquariumStore reread(*ximo::Preferences::suite(domainName));
  if (!(reread.config() == expected)) std::abort();
  if (reread.preferences().data("XimoTank") != frame) std::abort();

  for (const auto& entry : fs::directory_iterator(folder / "ximo")) fs::remove_all(entry.path());
  return 0;
}
