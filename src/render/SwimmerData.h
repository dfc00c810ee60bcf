// Back end (GPU objects and encoding).
// Readers of the swimmer's two data files: the mesh and pose frames ("crawl.bin", uploaded whole
// as one GPU buffer) and the stroke data ("hands.json", handed to the simulation).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "gpu/Gpu.h"
#include "simulation/Records.h"

namespace ximo {

// The counts of a mesh file's header and the byte offsets of its blocks: indices from 16, colours
// from colorOffset = 16 + 4 × indexCount, poses from poseOffset = colorOffset + 16 × vertexCount.
struct SwimmerLayout {
  std::int64_t vertexCount = 0;
  std::int64_t indexCount = 0;
  std::int64_t frames = 0;
  std::int64_t colorOffset = 0;
  std::int64_t poseOffset = 0;
};

struct SwimmerMesh : SwimmerLayout {
  std::shared_ptr<gpu::Buffer> mesh;  // the whole file
};

// Checks a mesh file's bytes. Throws TankError("泳者模型不完整。") below 16 bytes, and
// TankError("无法读取泳者动作。") when frames is 0 or the size is not exactly
// poseOffset + 16 × frames × vertexCount (also when that size does not fit in 64 bits). An index
// that is not below vertexCount, a colour or a pose position that is not finite, throws
// TankError("泳者模型不完整。").
SwimmerLayout swimmerLayout(std::string_view file);

// Reads "crawl.bin" into one buffer labelled "crawl.bin". A file that cannot be read throws the
// platform's std::system_error; a buffer that cannot be made throws
// TankError("无法读取泳者动作。").
SwimmerMesh readSwimmerMesh(const std::filesystem::path& file, gpu::Device& device);

// Decodes stroke data: exactly `frames` elements, each of exactly 4 entries of exactly 3 numbers
// that fit a 32-bit float; otherwise TankError("划水动作数据不完整。"). Text the JSON decoder
// rejects throws its own nlohmann::json::exception: parse_error when malformed, out_of_range for a
// number beyond a double.
HandTable decodeStrokeData(std::string_view text, std::int64_t frames);

// Reads and decodes "hands.json"; a file that cannot be read throws the platform's
// std::system_error, text that is no JSON a std::runtime_error naming the file in Chinese.
HandTable readStrokeData(const std::filesystem::path& file, std::int64_t frames);

}  // namespace ximo
