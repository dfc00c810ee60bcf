// Shared by the front and the back end.
// Writes a BGRA picture (rows top to bottom, premultiplied alpha) as an RGBA PNG file with fast
// compression. Throws TankError("无法保存鱼缸画面。") when the file cannot be created and
// TankError("写入预览失败。") when writing it fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace ximo {

void writePng(const std::filesystem::path& file, std::span<const std::uint8_t> bgra, int width,
              int height);

}  // namespace ximo
