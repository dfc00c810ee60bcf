// Render pipelines of the GL backend: one linked program and its blend state.
#pragma once

#include <memory>
#include <string>

#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"
#include "gpu/gl/GlShaderCompiler.h"

namespace ximo::gpu::gl {

// Where each slot of a pass starts, in words: from the bound buffer's start for storage slots,
// from the start of the bound range for constant slots. Index [0] is the vertex stage.
struct SlotBases {
  unsigned storage[stageCount][bufferSlotCount] = {};
  unsigned constant[stageCount][bufferSlotCount] = {};
};

class GlRenderPipelineState final : public RenderPipelineState {
 public:
  // Compiles and links; throws Error with the driver's log.
  GlRenderPipelineState(std::shared_ptr<Context> context,
                        const RenderPipelineDescriptor& descriptor);
  ~GlRenderPipelineState() override;
  const std::string& label() const override { return label_; }
  AttachmentFormats formats() const override { return formats_; }

  // Uses the program and sets blending in the current context.
  void apply() const;
  // Sets the word offsets of both stages' slots for the next draw.
  void setSlotBases(const SlotBases& bases) const;

 private:
  std::shared_ptr<Context> context_;
  std::string label_;
  BlendState blend_;
  AttachmentFormats formats_;  // only checked: GL draws in any pass
  unsigned program_ = 0;
  int slotBase_[stageCount] = {-1, -1};      // uniform locations, vertex and fragment
  unsigned constantSlots_[stageCount] = {};  // bit s: slot s is a uniform block
};

}  // namespace ximo::gpu::gl
