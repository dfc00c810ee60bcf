// Test helper process: opens a store over the named domain and prints its configuration's JSON,
// so that tests can check what another process reads from disk.
#include <cstdio>

#include "model/AquariumStore.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto preferences = ximo::Preferences::suite(argv[1]);
  if (!preferences) return 3;
  ximo::AquariumStore store(std::move(*preferences));
  std::puts(store.config().encode().c_str());
  return 0;
}
