// Fuzzes the stroke data decoder: the first byte is the frame count (0–15), the rest the JSON
// text. Any input gives a table of exactly that shape, a TankError, or the JSON decoder's error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "render/SwimmerData.h"
#include "render/TankError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int64_t frames = data[0] & 15;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const ximo::HandTable hands = ximo::decodeStrokeData(text, frames);
    if (static_cast<std::int64_t>(hands.size()) != frames) std::abort();
    for (const auto& frame : hands) {
      if (frame.size() != 4) std::abort();
    }
  } catch (const ximo::TankError&) {
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
