// Presenting in a GL framebuffer: a colour texture drawn into it as one full-screen triangle
// sampling linearly, or the framebuffer's own colour texture rendered into directly.
#include "gpu/gl/GlBlit.h"

#include <string_view>

#include "gpu/Gpu.h"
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

// The built-in text goes through the same parser as library files, with "blit" standing in for the
// file name in messages.
GLuint linkBlitProgram(Context& context) {
  const auto library = parseShaderLibrary(blitLibrary, "blit");
  return linkProgram(context, {library, library.function("blitVertex")},
                     {library, library.function("blitFragment")}, "blit")
      .program;
}

// Draws nothing for a texture of another backend, a format other than bgra8Unorm or an empty size.
// The context comes from the texture itself and is made current before any GL call.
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
  // A core profile refuses to draw without a bound vertex array, even though this shader reads no
  // attributes. Vertex arrays are not shared between contexts, so one is made for each call rather
  // than kept.
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source->name());
  // Vertex numbers 0, 1 and 2 give the corners (0,0), (2,0) and (0,2), hence positions (-1,-1),
  // (3,-1) and (-1,3). That triangle covers the whole viewport, and inside it uv runs from 0 to 1.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vertexArray);
}

// The companion only supplies the context to look in and to attach the result to. A null result
// means the framebuffer cannot be drawn into directly, and the caller needs another way to
// present.
std::shared_ptr<Texture> framebufferTexture(const Texture& companion, unsigned framebuffer,
                                            int width, int height) {
  const auto* sibling = dynamic_cast<const GlTexture*>(&companion);
  if (!sibling || width <= 0 || height <= 0) return nullptr;
  Context& context = *sibling->context();
  context.makeCurrent();
  BindingGuard guard;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // A failed query leaves these values untouched, and each of them fails a check below.
  // Framebuffer 0, for instance, has no GL_COLOR_ATTACHMENT0, so the type stays GL_NONE.
  GLint type = GL_NONE, name = 0, level = -1;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  // Must come before the level query, which is an error for an attachment that is not a texture.
  if (type != GL_TEXTURE) return nullptr;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &level);
  if (name == 0 || level != 0 || !glIsTexture(static_cast<GLuint>(name))) return nullptr;
  // Only a plain 2D RGBA8 texture of exactly the asked size is drawn into directly.
  context.clearErrors();
  glActiveTexture(GL_TEXTURE0);
  // Binding a name that was created for another target raises a GL error, which serves as the test
  // for a 2D texture. Older errors were cleared just before so that they are not mistaken for this
  // one.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
  if (context.takeErrors()) return nullptr;  // not a 2D texture
  GLint textureWidth = 0, textureHeight = 0, format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  // A request for 800×600 on a 1600×1200 texture ends here, since drawing directly leaves no step
  // that could scale.
  if (textureWidth != width || textureHeight != height || format != GL_RGBA8) return nullptr;
  // GL's RGBA8 storage is presented as bgra8Unorm, the one format blitToFramebuffer accepts, and
  // with render target as its only usage.
  return GlTexture::borrow(sibling->context(), static_cast<GLuint>(name),
                           {.format = PixelFormat::bgra8Unorm,
                            .width = width,
                            .height = height,
                            .usage = textureUsageRenderTarget,
                            .storage = StorageMode::private_,
                            .label = "window framebuffer"});
}

}  // namespace ximo::gpu::gl
