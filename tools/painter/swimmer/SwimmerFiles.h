// Encodes the swimmer's two data files, "crawl.bin" and "hands.json".
//
// "crawl.bin", little-endian, no padding, its blocks laid out by contracts/SwimmerMeshLayout.h:
//   header       4 × uint32: vertexCount, indexCount, frames, 0
//   indices      indexCount × uint32, a triangle list wound counter-clockwise seen from outside
//   colours      vertexCount × 16 bytes: float32 r, g, b (linear 0…1), float32 material
//                (0 skin, 1 swimsuit fabric, 2 cap and strap, glossy, 3 goggle lens, very glossy)
//   poses        frames × vertexCount × 16 bytes, frame-major: entry (f, v) at
//                poseOffset + 16 × (f × vertexCount + v). Each entry: float32 x, y, z in body
//                units (x forwards, y up, z to the swimmer's right), then uint32 normal: bits
//                0–9 nx, 10–19 ny, 20–29 nz, each round(n × 511) in 10-bit two's complement;
//                bits 30–31 zero. n is the unit normal scaled by 0.5 + 0.5 × the vertex's
//                silhouette share (swimmer/Rims.h): its direction shades, its length says how
//                much of the outline fade the vertex takes.
// "hands.json": an array of `frames` elements, each [right hand, left hand, right foot, left foot]
// with each point [x, y, z] in the same body frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "swimmer/Skinning.h"
#include "swimmer/Surfaces.h"

namespace ximo::painter::swimmer {

uint32_t packNormal(Vec3 normal);  // components in −1…1

std::vector<uint8_t> encodeCrawl(const SkinnedMesh& mesh, const std::vector<PosedMesh>& frames);

std::string encodeHands(const std::vector<std::array<Vec3, 4>>& limbs);

}  // namespace ximo::painter::swimmer
