// Saving and restoring the GL bindings the backend changes while it executes work in a context
// that is not its own (the window's), so the caller finds its framebuffer, program, vertex array,
// viewport and texture units as it left them. Capabilities (blending, depth test) are not restored.
#pragma once

#include "gpu/EncoderRules.h"
#include "gpu/gl/Gl.h"

namespace ximo::gpu::gl {

class BindingGuard {
 public:
  BindingGuard();
  ~BindingGuard();
  BindingGuard(const BindingGuard&) = delete;
  BindingGuard& operator=(const BindingGuard&) = delete;

 private:
  GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, program_ = 0, vertexArray_ = 0;
  GLint viewport_[4] = {};
  GLint activeTexture_ = GL_TEXTURE0;
  GLint textures_[textureSlotCount] = {};  // the units fragment texture slots use
};

// Puts the fixed-function state a pass starts from: full viewport, no scissor, stencil, culling,
// blending, depth test, dithering or sRGB conversion; all colour and depth writes on.
void resetPassState(int width, int height);

}  // namespace ximo::gpu::gl
