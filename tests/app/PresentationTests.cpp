// The presentation rule: which device names read frames back instead of compositing a GL widget.
#include <gtest/gtest.h>

#include "app/rules/Presentation.h"

namespace ximo {
namespace {

TEST(Presentation, SoftwareRasterizersReadFramesBackAndGpusComposite) {
  const struct {
    const char* name;
    Presentation expected;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Presentation::readBack},
      {"softpipe", Presentation::readBack},
      {"Software Rasterizer (swrast)", Presentation::readBack},
      {"LLVMPIPE", Presentation::readBack},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", Presentation::glWidget},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Presentation::glWidget},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", Presentation::glWidget},
      {"", Presentation::glWidget},
  };
  for (const auto& c : cases) EXPECT_EQ(presentationFor(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace ximo
