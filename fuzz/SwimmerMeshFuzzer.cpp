// Fuzzes the swimmer mesh file's size rules: any bytes either give a layout whose blocks lie
// inside the file or a TankError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/SwimmerData.h"
#include "render/TankError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  try {
    const ximo::SwimmerLayout layout = ximo::swimmerLayout(file);
    const auto end = static_cast<std::size_t>(layout.poseOffset) +
                     16 * static_cast<std::size_t>(layout.frames * layout.vertexCount);
    if (layout.frames < 1 || layout.colorOffset < 16 || layout.poseOffset < layout.colorOffset ||
        end != size) {
      std::abort();
    }
  } catch (const ximo::TankError&) {
  }
  return 0;
}
