// Presenting a window's frames: a presenter makes each frame's drawable and depth texture and
// brings the drawn picture to the window, either drawn into the window's own surface (a GL widget's
// framebuffer) or read back into a picture that the window paints itself. Backends implement it;
// the window code holds no backend calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gpu/Gpu.h"

namespace ximo::gpu {

// The window surface a frame is shown on: its size in pixels and the backend's name for it (a GL
// framebuffer); a presenter that reads frames back ignores the name.
struct PresentSurface {
  int width = 0;
  int height = 0;
  std::uint64_t name = 0;
};

// What one frame is drawn into.
struct FrameTargets {
  std::shared_ptr<Drawable> drawable;
  std::shared_ptr<Texture> depth;  // depth32Float of the drawable's size
};

// A frame read back: BGRA rows top to bottom, `bytesPerRow` apart.
struct Picture {
  const unsigned char* bytes = nullptr;
  int width = 0;
  int height = 0;
  std::size_t bytesPerRow = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The targets of the next frame, drawn at width × height for `surface`; empty pointers when a
  // texture cannot be made. Textures are reused while the size stays.
  virtual FrameTargets nextFrame(int width, int height, const PresentSurface& surface) = 0;
  // The newest frame read back; empty (no bytes) before the first and for a presenter that draws
  // into the surface. A read-back presenter may show frames one frame late, so that the processor
  // prepares the next frame while the rasterizer finishes the last; settle() ends that wait.
  virtual Picture picture() const = 0;
  // Brings the frame still outstanding into picture() now (a frame shown on its own).
  virtual void settle() = 0;
};

}  // namespace ximo::gpu
