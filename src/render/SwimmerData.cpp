// Back end (GPU objects and encoding).
// The swimmer data readers: the mesh file's size rules (the shared layout, overflow-checked), and
// the shape check of the stroke data.
#include "render/SwimmerData.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "contracts/SwimmerMeshLayout.h"
#include "files/FileContents.h"
#include "render/TankError.h"

namespace ximo {

namespace {

constexpr std::size_t limbs = 4;
constexpr std::size_t coordinates = 3;

std::uint32_t word(std::string_view bytes, std::size_t index) {
  unsigned char b[4];
  std::memcpy(b, bytes.data() + index * 4, 4);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

[[noreturn]] void unreadable() {
  throw TankError(tankMessage::swimmerMotionUnreadable);
}

// A JSON number that a 32-bit float holds (infinities and out-of-range values are not).
bool floatNumber(const nlohmann::json& value, float& result) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return false;
  result = static_cast<float>(number);
  return true;
}

// Every index names a vertex, every colour (four floats a vertex) is finite and so is every pose
// position (the first three floats of an entry): the GPU would otherwise read past the poses or
// draw garbage.
void checkEntries(std::string_view file, const SwimmerLayout& layout) {
  for (std::int64_t i = 0; i < layout.indexCount; ++i) {
    if (word(file, 4 + static_cast<std::size_t>(i)) >= layout.vertexCount) {
      throw TankError(tankMessage::swimmerModelIncomplete);
    }
  }
  // `lanes` finite floats from each of `entries` entries of four words from word `first` on.
  const auto finite = [&](std::size_t first, std::int64_t entries, std::size_t lanes) {
    for (std::int64_t entry = 0; entry < entries; ++entry) {
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        const std::uint32_t bits = word(file, first + static_cast<std::size_t>(entry) * 4 + lane);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) throw TankError(tankMessage::swimmerModelIncomplete);
      }
    }
  };
  finite(static_cast<std::size_t>(layout.colorOffset) / 4, layout.vertexCount, 4);
  finite(static_cast<std::size_t>(layout.poseOffset) / 4, layout.frames * layout.vertexCount, 3);
}

}  // namespace

SwimmerLayout swimmerLayout(std::string_view file) {
  if (file.size() < static_cast<std::size_t>(swimmerMesh::headerBytes)) {
    throw TankError(tankMessage::swimmerModelIncomplete);
  }
  SwimmerLayout layout;
  layout.vertexCount = word(file, 0);
  layout.indexCount = word(file, 1);
  layout.frames = word(file, 2);
  const auto blocks = swimmerMesh::blocks(layout.vertexCount, layout.indexCount, layout.frames);
  if (!blocks || layout.frames == 0) unreadable();
  if (static_cast<std::uint64_t>(blocks->size) != file.size()) unreadable();
  layout.colorOffset = blocks->colorOffset;
  layout.poseOffset = blocks->poseOffset;
  checkEntries(file, layout);
  return layout;
}

SwimmerMesh readSwimmerMesh(const std::filesystem::path& file, gpu::Device& device) {
  const std::string bytes = readWholeFile(file, fileLimit::swimmerMesh);
  SwimmerMesh mesh;
  static_cast<SwimmerLayout&>(mesh) = swimmerLayout(bytes);
  mesh.mesh = device.makeBuffer(bytes.data(), bytes.size(), file.filename().string());
  if (!mesh.mesh) unreadable();
  return mesh;
}

HandTable decodeStrokeData(std::string_view text, std::int64_t frames) {
  const nlohmann::json document = nlohmann::json::parse(text);
  const auto incomplete = [] { return TankError(tankMessage::strokeDataIncomplete); };
  if (!document.is_array() || static_cast<std::int64_t>(document.size()) != frames) {
    throw incomplete();
  }
  HandTable hands;
  hands.reserve(document.size());
  for (const auto& frame : document) {
    if (!frame.is_array() || frame.size() != limbs) throw incomplete();
    auto& points = hands.emplace_back();
    points.reserve(limbs);
    for (const auto& entry : frame) {
      if (!entry.is_array() || entry.size() != coordinates) throw incomplete();
      std::array<float, 3> point{};
      for (std::size_t lane = 0; lane < coordinates; ++lane) {
        if (!floatNumber(entry[lane], point[lane])) throw incomplete();
      }
      points.push_back(point);
    }
  }
  return hands;
}

HandTable readStrokeData(const std::filesystem::path& file, std::int64_t frames) {
  const std::string text = readWholeFile(file, fileLimit::strokeData);
  try {
    return decodeStrokeData(text, frames);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error("无法读取划水动作数据 " + file.string() +
                             "（应为 JSON 数组）: " + error.what());
  }
}

}  // namespace ximo
