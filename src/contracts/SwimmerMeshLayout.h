// The block layout of the swimmer's mesh file "crawl.bin", the one rule the painter writes by and
// the renderer reads by: a 16-byte header (uint32 vertexCount, indexCount, frames, 0), the indices
// (4 bytes each), the colours (16 bytes a vertex), then the poses (16 bytes a vertex and frame,
// frame-major).
#pragma once

#include <cstdint>
#include <optional>

namespace ximo::swimmerMesh {

inline constexpr std::int64_t headerBytes = 16;
inline constexpr std::int64_t indexBytes = 4;
inline constexpr std::int64_t colourBytes = 16;
inline constexpr std::int64_t poseBytes = 16;

struct Blocks {
  std::int64_t colorOffset = 0;  // headerBytes + indexBytes × indexCount
  std::int64_t poseOffset = 0;   // colorOffset + colourBytes × vertexCount
  std::int64_t size = 0;         // poseOffset + poseBytes × frames × vertexCount
};

// The blocks of a file with these counts; empty when an offset or the size does not fit in a
// signed 64-bit integer.
constexpr std::optional<Blocks> blocks(std::int64_t vertexCount, std::int64_t indexCount,
                                       std::int64_t frames) {
  Blocks result;
  std::int64_t indices = 0, colours = 0, poseEntries = 0, poses = 0;
  if (__builtin_mul_overflow(indexBytes, indexCount, &indices) ||
      __builtin_add_overflow(headerBytes, indices, &result.colorOffset) ||
      __builtin_mul_overflow(colourBytes, vertexCount, &colours) ||
      __builtin_add_overflow(result.colorOffset, colours, &result.poseOffset) ||
      __builtin_mul_overflow(frames, vertexCount, &poseEntries) ||
      __builtin_mul_overflow(poseBytes, poseEntries, &poses) ||
      __builtin_add_overflow(result.poseOffset, poses, &result.size)) {
    return std::nullopt;
  }
  return result;
}

}  // namespace ximo::swimmerMesh
