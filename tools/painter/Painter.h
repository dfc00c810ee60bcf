// The resource painter: writes every picture and data file the renderer reads, deterministically.
#pragma once

#include <filesystem>

namespace ximo::painter {

// "habitat.jpg", "stream.jpg", "reef.jpg".
void paintBackdrops(const std::filesystem::path& directory);
// One "<species raw value>.png" per species.
void paintFish(const std::filesystem::path& directory);
// "crawl.bin" and "hands.json".
void buildSwimmer(const std::filesystem::path& directory);

}  // namespace ximo::painter
