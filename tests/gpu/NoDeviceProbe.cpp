// Prints "no device" when the headless device cannot be made, else "device <renderer>"; run by
// ctest with EGL or the driver taken away, to show the device is then empty and nothing else is
// printed.
#include <cstdio>

#include "gpu/gl/GlBackend.h"

int main() {
  const auto device = ximo::gpu::gl::systemDefaultDevice();
  if (!device) {
    std::printf("no device\n");
  } else {
    std::printf("device %s\n", device->name().c_str());
  }
  return 0;
}
