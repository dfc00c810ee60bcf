// Render pipelines of the GL backend: one linked program and its blend state.
#pragma once

#include <memory>
#include <string>

#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"

namespace ximo::gpu::gl {

class GlRenderPipelineState final : public RenderPipelineState {
 public:
  // Compiles and links; throws Error with the driver's log.
  GlRenderPipelineState(std::shared_ptr<Context> context,
                        const RenderPipelineDescriptor& descriptor);
  ~GlRenderPipelineState() override;
  const std::string& label() const override { return label_; }

  // Uses the program and sets blending in the current context.
  void apply() const;
  // Sets the word offsets of both stages' slots for the next draw.
  void setSlotBases(const unsigned (&vertex)[4], const unsigned (&fragment)[4]) const;

 private:
  std::shared_ptr<Context> context_;
  std::string label_;
  BlendState blend_;
  unsigned program_ = 0;
  int vertexSlotBase_ = -1, fragmentSlotBase_ = -1;
};

}  // namespace ximo::gpu::gl
