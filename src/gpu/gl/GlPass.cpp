// Executing one recorded render pass: a framebuffer made for it, the clears of its descriptor,
// then the recorded calls. Every slot is bound twice: the whole buffer as a storage block, and a
// constant-slot range from the aligned offset at or below the slot's as a uniform block; the
// program gets the word offset that fits each of its slots at every draw.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "gpu/gl/GlPass.h"
#include "gpu/gl/GlShaderCompiler.h"
#include "gpu/gl/GlState.h"

namespace ximo::gpu::gl {

namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

void clear(const RenderPassDescriptor& descriptor, bool hasDepth) {
  if (descriptor.color.load == LoadAction::clear) {
    const ClearColor& c = descriptor.color.clearColor;
    const GLfloat color[4] = {static_cast<GLfloat>(c.red), static_cast<GLfloat>(c.green),
                              static_cast<GLfloat>(c.blue), static_cast<GLfloat>(c.alpha)};
    glClearBufferfv(GL_COLOR, 0, color);
  }
  if (hasDepth && descriptor.depth.load == LoadAction::clear) {
    const GLfloat depth = static_cast<GLfloat>(descriptor.depth.clearDepth);
    glClearBufferfv(GL_DEPTH, 0, &depth);
  }
}

// Tells GL that attachments whose contents are not kept need not be written back.
void discard(const RenderPassDescriptor& descriptor, bool hasDepth) {
  GLenum attachments[2];
  GLsizei count = 0;
  if (descriptor.color.store == StoreAction::dontCare) attachments[count++] = GL_COLOR_ATTACHMENT0;
  if (hasDepth && descriptor.depth.store == StoreAction::dontCare) {
    attachments[count++] = GL_DEPTH_ATTACHMENT;
  }
  if (count > 0) glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

}  // namespace

std::optional<std::string> executePass(Context& context, const RecordedPass& pass, GLuint staging) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass.color->name(),
                         0);
  if (pass.depth) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, pass.depth->name(),
                           0);
  }
  const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
  glDrawBuffers(1, &drawBuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &framebuffer);
    char text[64];
    std::snprintf(text, sizeof text, "render pass: framebuffer incomplete (0x%04X)", status);
    return std::string(text);
  }
  context.label(GL_FRAMEBUFFER, framebuffer, pass.color->descriptor().label);

  resetPassState(pass.color->width(), pass.color->height());
  clear(pass.descriptor, pass.depth != nullptr);
  for (GLuint binding = 0; binding < static_cast<GLuint>(bindingCount); ++binding) {
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, context.emptyBuffer());
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, context.emptyBuffer());
  }
  for (int unit = 0; unit < textureSlotCount; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  SlotBases slots;
  const GlRenderPipelineState* pipeline = nullptr;
  const auto visitor = Overloaded{
      [&](const command::Pipeline& call) {
        pipeline = call.state.get();
        pipeline->apply();
      },
      [&](const command::Depth& call) {
        if (call.state) {
          call.state->apply();
        } else {
          glDisable(GL_DEPTH_TEST);
        }
      },
      [&](const command::Slot& call) {
        const auto binding =
            static_cast<GLuint>((call.fragment ? firstFragmentBinding : 0) + call.slot);
        const int stage = call.fragment ? 1 : 0;
        GLuint name = context.emptyBuffer();
        std::size_t offset = 0, start = 0, range = constantSlotBytes;
        if (call.staged) {
          name = staging;  // aligned, with a full range after it
          offset = start = call.offset;
        } else if (call.buffer) {
          name = call.buffer->name();
          offset = call.offset;
          start = offset / context.limits().uniformAlignment * context.limits().uniformAlignment;
          range = std::min(range, call.buffer->length() - start);
        }
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, name);
        if (range > 0) {
          glBindBufferRange(GL_UNIFORM_BUFFER, binding, name, static_cast<GLintptr>(start),
                            static_cast<GLsizeiptr>(range));
        } else {  // bound at its very end: nothing to read
          glBindBufferBase(GL_UNIFORM_BUFFER, binding, context.emptyBuffer());
        }
        slots.storage[stage][call.slot] = static_cast<unsigned>(offset / 4);
        slots.constant[stage][call.slot] = static_cast<unsigned>((offset - start) / 4);
      },
      [&](const command::Texture& call) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(call.slot));
        glBindTexture(GL_TEXTURE_2D, call.texture ? call.texture->name() : 0);
      },
      [&](const command::Draw& call) {
        pipeline->setSlotBases(slots);
        glDrawArraysInstanced(GL_TRIANGLES, call.start, call.count, call.instances);
      },
      [&](const command::DrawIndexed& call) {
        pipeline->setSlotBases(slots);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.buffer->name());
        glDrawElementsInstanced(
            GL_TRIANGLES, call.count,
            call.type == IndexType::uint16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.offset)),
            call.instances);
      },
  };
  for (const Command& call : pass.commands) std::visit(visitor, call);

  discard(pass.descriptor, pass.depth != nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return std::nullopt;
}

}  // namespace ximo::gpu::gl
