// The GPU device the renderer lives on: an OpenGL 4.3 core context in the application's share
// group, current on an offscreen surface of its own, so that the objects made there are visible
// in every canvas's context. Qt's application object must exist.
#pragma once

#include <memory>

#include "app/rules/Presentation.h"
#include "gpu/Gpu.h"
#include "gpu/Presenter.h"

class QOffscreenSurface;
class QOpenGLContext;

namespace ximo {

class RendererDevice {
 public:
  // Throws TankError (no GPU) when no such context can be made current.
  RendererDevice();
  // Drops the device in its own context.
  ~RendererDevice();
  RendererDevice(const RendererDevice&) = delete;
  RendererDevice& operator=(const RendererDevice&) = delete;

  const std::shared_ptr<gpu::Device>& device() const { return device_; }
  // The presenter a canvas shows the device's frames with: into its GL widget, or read back.
  std::shared_ptr<gpu::Presenter> makePresenter(Presentation presentation) const;
  // Makes the device's context current (for freeing objects made there).
  void makeCurrent();

 private:
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::shared_ptr<gpu::Device> device_;
};

}  // namespace ximo
