// Binding save/restore and the state every pass starts from.
#include "gpu/gl/GlState.h"

#include <initializer_list>

namespace ximo::gpu::gl {

// Saves a context's GL bindings on construction and puts them back on destruction, so a guard's
// scope brackets work that changes them. The same context has to be current at both ends, since
// the saved names mean nothing in another. The pass state function, by contrast, sets its values
// outright and remembers none; of what it changes, the guard brings back only the viewport.
BindingGuard::BindingGuard() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
  for (int unit = 0; unit < textureSlotCount; ++unit) {
    // The 2D binding query answers for the active unit, so each unit is selected in turn; the
    // caller's active unit had to be read before this loop.
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[unit]);
  }
  glActiveTexture(static_cast<GLenum>(activeTexture_));
}

BindingGuard::~BindingGuard() {
  for (int unit = 0; unit < textureSlotCount; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures_[unit]));
  }
  glActiveTexture(static_cast<GLenum>(activeTexture_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glBindVertexArray(static_cast<GLuint>(vertexArray_));
  glUseProgram(static_cast<GLuint>(program_));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
}

void resetPassState(int width, int height) {
  glViewport(0, 0, width, height);
  for (GLenum capability :
       {GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_BLEND, GL_DEPTH_TEST, GL_DITHER,
        GL_FRAMEBUFFER_SRGB, GL_POLYGON_OFFSET_FILL, GL_RASTERIZER_DISCARD, GL_PRIMITIVE_RESTART,
        GL_PRIMITIVE_RESTART_FIXED_INDEX, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_DEPTH_CLAMP}) {
    glDisable(capability);
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The masks also limit glClear, so a mask left off would keep a pass's clear from writing.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace ximo::gpu::gl
