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

// A new framebuffer with the pass's attachments, bound; 0 and the problem when it is incomplete.
GLuint attachFramebuffer(const Context& context, const RecordedPass& pass,
                         std::optional<std::string>& problem) {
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
    problem = text;
    return 0;
  }
  context.label(GL_FRAMEBUFFER, framebuffer, pass.color->descriptor().label);
  return framebuffer;
}

// Every buffer binding on the empty buffer and no texture on any unit: a pass reads only what it
// sets.
void unbindSlots(const Context& context) {
  for (GLuint binding = 0; binding < static_cast<GLuint>(bindingCount); ++binding) {
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, context.emptyBuffer());
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, context.emptyBuffer());
  }
  for (int unit = 0; unit < textureSlotCount; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

// Executes the recorded calls of one pass in order, keeping the slot bases and the pipeline the
// draws use.
class CommandExecutor {
 public:
  CommandExecutor(const Context& context, GLuint staging) : context_(context), staging_(staging) {}

  void operator()(const command::Pipeline& call) {
    pipeline_ = call.state.get();
    pipeline_->apply();
  }

  void operator()(const command::Depth& call) {
    if (call.state) {
      call.state->apply();
    } else {
      glDisable(GL_DEPTH_TEST);
    }
  }

  void operator()(const command::Slot& call) {
    const auto binding =
        static_cast<GLuint>((call.fragment ? firstFragmentBinding : 0) + call.slot);
    const int stage = call.fragment ? 1 : 0;
    GLuint name = context_.emptyBuffer();
    std::size_t offset = 0, start = 0, range = constantSlotBytes;
    if (call.staged) {
      name = staging_;  // aligned, with a full range after it
      offset = start = call.offset;
    } else if (call.buffer) {
      name = call.buffer->name();
      offset = call.offset;
      const std::size_t alignment = context_.limits().uniformAlignment;
      start = offset / alignment * alignment;
      range = std::min(range, call.buffer->length() - start);
    }
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, name);
    if (range > 0) {
      glBindBufferRange(GL_UNIFORM_BUFFER, binding, name, static_cast<GLintptr>(start),
                        static_cast<GLsizeiptr>(range));
    } else {  // bound at its very end: nothing to read
      glBindBufferBase(GL_UNIFORM_BUFFER, binding, context_.emptyBuffer());
    }
    slots_.storage[stage][call.slot] = static_cast<unsigned>(offset / 4);
    slots_.constant[stage][call.slot] = static_cast<unsigned>((offset - start) / 4);
  }

  void operator()(const command::Texture& call) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(call.slot));
    glBindTexture(GL_TEXTURE_2D, call.texture ? call.texture->name() : 0);
  }

  void operator()(const command::Draw& call) {
    pipeline_->setSlotBases(slots_);
    glDrawArraysInstanced(GL_TRIANGLES, call.start, call.count, call.instances);
  }

  void operator()(const command::DrawIndexed& call) {
    pipeline_->setSlotBases(slots_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.buffer->name());
    glDrawElementsInstanced(GL_TRIANGLES, call.count,
                            call.type == IndexType::uint16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.offset)),
                            call.instances);
  }

 private:
  const Context& context_;
  GLuint staging_;
  SlotBases slots_;
  const GlRenderPipelineState* pipeline_ = nullptr;  // set before any draw by the encoder's rules
};

}  // namespace

std::optional<std::string> executePass(Context& context, const RecordedPass& pass, GLuint staging) {
  std::optional<std::string> problem;
  const GLuint framebuffer = attachFramebuffer(context, pass, problem);
  if (!framebuffer) return problem;

  resetPassState(pass.color->width(), pass.color->height());
  clear(pass.descriptor, pass.depth != nullptr);
  unbindSlots(context);
  CommandExecutor executor(context, staging);
  for (const Command& call : pass.commands) std::visit(executor, call);

  discard(pass.descriptor, pass.depth != nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return std::nullopt;
}

}  // namespace ximo::gpu::gl
