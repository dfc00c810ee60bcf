// Byte-exact encoding of the swimmer's mesh file and the shortest round-trip text for its limb
// tracks, so the same skeleton always gives the same bytes.
#include "swimmer/SwimmerFiles.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "contracts/SwimmerMeshLayout.h"

namespace ximo::painter::swimmer {
namespace {

// Collects the file's bytes in order; take() moves them out, so it comes last, after every word
// and number.
class LittleEndian {
 public:
  explicit LittleEndian(size_t size) { bytes_.reserve(size); }
  void word(uint32_t value) {
    // Shifting the value rather than copying its memory gives the same order on any host:
    // 0x01020304 becomes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
      bytes_.push_back(static_cast<uint8_t>(value >> shift));
  }
  void number(float value) { word(std::bit_cast<uint32_t>(value)); }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Clamps, scales and rounds halves away from zero: -0.5 gives -255.5, then -256, stored as 768.
// The mask clears the sign bits above bit 9, which would otherwise overwrite the neighbouring
// components in packNormal.
uint32_t tenBits(float component) {
  const long value = std::lround(std::clamp(component, -1.0f, 1.0f) * 511.0f);
  return static_cast<uint32_t>(value) & 0x3FFu;
}

void appendNumber(std::string& text, float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc{}) throw std::runtime_error("cannot format a limb coordinate");
  // to_chars writes no terminating null, so the end pointer bounds the text.
  text.append(buffer, end);
}

}  // namespace

uint32_t packNormal(Vec3 normal) {
  return tenBits(normal.x) | tenBits(normal.y) << 10 | tenBits(normal.z) << 20;
}

std::vector<uint8_t> encodeCrawl(const SkinnedMesh& mesh, const std::vector<PosedMesh>& frames) {
  const size_t vertices = mesh.rest.size(), indices = mesh.triangles.size();
  const auto blocks =
      swimmerMesh::blocks(static_cast<int64_t>(vertices), static_cast<int64_t>(indices),
                          static_cast<int64_t>(frames.size()));
  // Stops before the counts are narrowed to 32 bits for the header.
  if (!blocks) throw std::runtime_error("the swimmer mesh is too large for its file");
  // The size only reserves memory; the loops below must themselves write the blocks in layout
  // order.
  LittleEndian out(static_cast<size_t>(blocks->size));
  out.word(static_cast<uint32_t>(vertices));
  out.word(static_cast<uint32_t>(indices));
  out.word(static_cast<uint32_t>(frames.size()));
  out.word(0);
  for (uint32_t index : mesh.triangles) out.word(index);
  // Needs one finish per vertex, since the header has no separate count and a mismatch would shift
  // the poses.
  for (const Finish& f : mesh.finishes) {
    out.number(f.colour.x);
    out.number(f.colour.y);
    out.number(f.colour.z);
    out.number(static_cast<float>(static_cast<int>(f.material)));
  }
  for (const PosedMesh& frame : frames) {
    for (size_t v = 0; v < vertices; ++v) {
      out.number(frame.positions[v].x);
      out.number(frame.positions[v].y);
      out.number(frame.positions[v].z);
      // Silhouette 0 halves the unit normal and 1 keeps it whole, so the length never reaches zero
      // and the direction survives.
      out.word(packNormal(frame.normals[v] * (0.5f + 0.5f * frame.silhouette[v])));
    }
  }
  return out.take();
}

std::string encodeHands(const std::vector<std::array<Vec3, 4>>& limbs) {
  std::string text = "[";
  for (size_t f = 0; f < limbs.size(); ++f) {
    // The comma leads each element but the first, so none trails and no frames give "[]".
    text += f == 0 ? "[" : ",[";
    for (size_t j = 0; j < 4; ++j) {
      const Vec3 p = limbs[f][j];
      text += j == 0 ? "[" : ",[";
      appendNumber(text, p.x);
      text += ',';
      appendNumber(text, p.y);
      text += ',';
      appendNumber(text, p.z);
      text += ']';
    }
    text += ']';
  }
  text += "]\n";
  return text;
}

}  // namespace ximo::painter::swimmer
