// ximo-painter <directory> [backdrops|fish|swimmer]...: paints the resource files into the
// directory (all of them when no part is named).
#include <cstdio>
#include <exception>
#include <string>

#include "Painter.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <directory> [backdrops|fish|swimmer]...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  auto wanted = [&](const char* part) {
    if (argc == 2) return true;
    for (int i = 2; i < argc; ++i) {
      if (std::string(argv[i]) == part) return true;
    }
    return false;
  };
  try {
    std::filesystem::create_directories(directory);
    if (wanted("backdrops")) ximo::painter::paintBackdrops(directory);
    if (wanted("fish")) ximo::painter::paintFish(directory);
    if (wanted("swimmer")) ximo::painter::buildSwimmer(directory);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ximo-painter: %s\n", error.what());
    return 1;
  }
  return 0;
}
