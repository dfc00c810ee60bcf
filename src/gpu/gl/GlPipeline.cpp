// Pipeline programs with their blend state.
#include "gpu/gl/GlPipeline.h"

#include "gpu/ShaderLibrary.h"
#include "gpu/gl/GlShaderCompiler.h"

namespace ximo::gpu::gl {

namespace {

// Builds a linked GL program from a pipeline descriptor and later installs it with its blending
// for draws. The constructor looks up the two stage functions, links them and keeps for each stage
// the location of its slot-base uniform and the mask of its constant slots. Before a draw, apply
// has to come before setSlotBases, because glUniform1uiv writes to whichever program is in use.
GLenum factor(BlendFactor value) {
  switch (value) {
    case BlendFactor::zero:
      return GL_ZERO;
    case BlendFactor::one:
      return GL_ONE;
    case BlendFactor::sourceAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::oneMinusSourceAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

}  // namespace

GlRenderPipelineState::GlRenderPipelineState(std::shared_ptr<Context> context,
                                             const RenderPipelineDescriptor& descriptor)
    : context_(std::move(context)),
      label_(descriptor.label),
      blend_(descriptor.blend),
      formats_(descriptor.formats) {
  const SourceFunction& vertex =
      pipelineFunction(descriptor.vertexFunction, ShaderStage::vertex, label_);
  const SourceFunction& fragment =
      pipelineFunction(descriptor.fragmentFunction, ShaderStage::fragment, label_);
  context_->makeCurrent();
  const LinkedProgram linked = linkProgram(*context_, {vertex.library(), vertex.source()},
                                           {fragment.library(), fragment.source()}, label_);
  program_ = linked.program;
  slotBase_[0] = linked.vertexSlotBase;
  slotBase_[1] = linked.fragmentSlotBase;
  constantSlots_[0] = linked.vertexConstantSlots;
  constantSlots_[1] = linked.fragmentConstantSlots;
}

GlRenderPipelineState::~GlRenderPipelineState() {
  // Program names belong to a context, so the delete must run in the one that linked it.
  context_->makeCurrent();
  glDeleteProgram(program_);
}

void GlRenderPipelineState::apply() const {
  glUseProgram(program_);
  // The equation and factors may stay stale here, since a pipeline that blends sets them all
  // again.
  if (!blend_.enabled) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(factor(blend_.sourceRGB), factor(blend_.destinationRGB),
                      factor(blend_.sourceAlpha), factor(blend_.destinationAlpha));
}

void GlRenderPipelineState::setSlotBases(const SlotBases& bases) const {
  for (int stage = 0; stage < stageCount; ++stage) {
    // A location of -1 means the linked stage has no active slot-base uniform, so there is nothing
    // to set.
    if (slotBase_[stage] < 0) continue;
    unsigned words[bufferSlotCount];
    for (int slot = 0; slot < bufferSlotCount; ++slot) {
      // With a mask of 5 (binary 0101), slots 0 and 2 take their constant offsets and slots 1 and
      // 3 their storage offsets.
      words[slot] = constantSlots_[stage] & (1u << slot) ? bases.constant[stage][slot]
                                                         : bases.storage[stage][slot];
    }
    glUniform1uiv(slotBase_[stage], bufferSlotCount, words);
  }
}

}  // namespace ximo::gpu::gl
