// The OpenGL backend's public entry points: the headless device (raw EGL, no display), a device on
// the GL context current in the caller (the window's), and presenting in a GL framebuffer (a colour
// texture of this backend blitted there, or the framebuffer's own texture drawn into). Nothing
// here includes GL or EGL headers.
#pragma once

#include <functional>
#include <memory>

#include "gpu/Gpu.h"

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

// Draws a bgra8Unorm texture of this backend into `framebuffer` (a GL framebuffer name, for example
// the widget's default framebuffer object), scaled to width × height with linear filtering. Other
// GL state it touches is restored. Does nothing for a texture of another backend.
void blitToFramebuffer(const Texture& texture, unsigned framebuffer, int width, int height);

// The colour texture behind `framebuffer` as a render target, so a frame can be drawn straight
// into it instead of being blitted there: only when its colour attachment is a 2D RGBA8 texture
// of exactly width × height, else empty. `companion` is any texture of the device to draw with.
// The texture stays the framebuffer owner's; it is never deleted through the result.
std::shared_ptr<Texture> framebufferTexture(const Texture& companion, unsigned framebuffer,
                                            int width, int height);

}  // namespace ximo::gpu::gl
