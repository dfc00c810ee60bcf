// Fuzzes Configuration::decode: any text gives a configuration or a DecodingError, and a decoded
// configuration survives encoding and decoding again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ximo::Configuration decoded;
  try {
    decoded = ximo::Configuration::decode(text);
  } catch (const ximo::DecodingError&) {
    return 0;
  }
  try {
    if (!(ximo::Configuration::decode(decoded.encode()) == decoded)) std::abort();
  } catch (const ximo::EncodingError&) {
    std::abort();  // what was decoded can always be stored again
  }
  return 0;
}
