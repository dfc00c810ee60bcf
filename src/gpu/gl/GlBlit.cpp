// Presenting a colour texture in a GL framebuffer: one full-screen triangle sampling it linearly.
#include "gpu/gl/GlBlit.h"

#include <string_view>

#include "gpu/Gpu.h"
#include "gpu/gl/GlBackend.h"
#include "gpu/gl/GlResources.h"
#include "gpu/gl/GlShaderCompiler.h"
#include "gpu/gl/GlState.h"

namespace ximo::gpu::gl {

namespace {

// Both rendered textures and GL framebuffers keep row 0 at the bottom, so uv maps straight.
constexpr std::string_view blitLibrary = R"(#pragma function blitVertex vertex
layout(location = 0) out vec2 uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#pragma function blitFragment fragment
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
void main() { color = texture(ximoTexture0, uv); }
)";

}  // namespace

GLuint linkBlitProgram(Context& context) {
  const auto library = parseShaderLibrary(blitLibrary, "blit");
  return linkProgram(context, {library, library.function("blitVertex")},
                     {library, library.function("blitFragment")}, "blit")
      .program;
}

void blitToFramebuffer(const Texture& texture, unsigned framebuffer, int width, int height) {
  const auto* source = dynamic_cast<const GlTexture*>(&texture);
  if (!source || source->format() != PixelFormat::bgra8Unorm || width <= 0 || height <= 0) return;
  Context& context = *source->context();
  context.makeCurrent();
  const GLuint program = context.blitProgram();

  BindingGuard guard;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  resetPassState(width, height);
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source->name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vertexArray);
}

}  // namespace ximo::gpu::gl
