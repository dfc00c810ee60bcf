// The program that draws a colour texture over a GL framebuffer: one full-screen triangle sampling
// the texture linearly. The context keeps it once linked; blitToFramebuffer (GlBackend.h) uses it.
#pragma once

#include "gpu/gl/GlContext.h"

namespace ximo::gpu::gl {

// Links the blit program in the current context.
GLuint linkBlitProgram(Context& context);

}  // namespace ximo::gpu::gl
