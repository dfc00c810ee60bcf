// The presentation rule: software rasterizers by name.
#include "app/rules/Presentation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace ximo {

// Lowercases the renderer name and searches it for a software rasterizer's name at any position; a
// name without a match, even an empty one, gets the GL widget.
Presentation presentationFor(const std::string& deviceName) {
  std::string name = deviceName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 3> software = {"llvmpipe", "softpipe", "swrast"};
  for (const std::string_view rasterizer : software) {
    if (name.find(rasterizer) != std::string::npos) return Presentation::readBack;
  }
  return Presentation::glWidget;
}

}  // namespace ximo
