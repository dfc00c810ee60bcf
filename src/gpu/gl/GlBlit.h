// Presenting in a GL framebuffer, for the framebuffer presenter: a colour texture drawn over it as
// one full-screen triangle sampling linearly (the context keeps the program once linked), or the
// framebuffer's own colour texture as a render target.
#pragma once

#include <memory>

#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"

namespace ximo::gpu::gl {

// Links the blit program in the current context.
GLuint linkBlitProgram(Context& context);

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
