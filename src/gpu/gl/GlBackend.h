// The OpenGL backend's public entry points: the headless device (raw EGL, no display), a device on
// the GL context current in the caller (the window's), and the two presenters of a window's frames
// (into a GL framebuffer, or read back). Nothing here includes GL or EGL headers. The presenters,
// like the device's objects, are used and destroyed with the device's context (or one sharing its
// objects) current.
#pragma once

#include <functional>
#include <memory>

#include "gpu/Gpu.h"
#include "gpu/Presenter.h"

namespace ximo::gpu::gl {

struct DeviceOptions {
  // A debug context whose GL errors (the driver's debug messages) reach CommandBuffer::error().
  bool debug = false;
};

// A device on its own OpenGL 4.3+ core context on a surfaceless EGL display (Mesa's surfaceless
// platform, then the EGL device platform), current on the calling thread. Empty when EGL, the
// driver or such a context is missing; prints nothing.
std::shared_ptr<Device> systemDefaultDevice(const DeviceOptions& options = {});

// Identifies the GL context current on the calling thread (for example QOpenGLContext's pointer).
// Per-context objects (timestamp queries) are read only in the context they were made in.
using CurrentContext = std::function<const void*()>;

// A device on the GL context current now; the caller keeps it, or a context sharing objects with
// it, current whenever it calls into the device and its objects (also when they are destroyed).
// Empty when no context is current or it is not OpenGL 4.3+ core. Without `currentContext` the
// current EGL context is used as the identity.
std::shared_ptr<Device> makeDeviceForCurrentContext(CurrentContext currentContext = {});

// Presents frames in a GL widget's framebuffer (PresentSurface::name): at the framebuffer's size
// drawn straight into its colour texture when that is a 2D RGBA8 texture, else into a texture of
// the device that presenting blits there, scaled with linear filtering.
std::shared_ptr<Presenter> makeFramebufferPresenter(std::shared_ptr<Device> device);

// Presents frames by reading them back into a picture (Presenter::picture), one frame late.
std::shared_ptr<Presenter> makeReadBackPresenter(std::shared_ptr<Device> device);

}  // namespace ximo::gpu::gl
