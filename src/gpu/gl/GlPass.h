// One render pass as the encoder records it, and its execution: a framebuffer made for the pass,
// the clears of its descriptor, then the recorded calls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gpu/Gpu.h"
#include "gpu/gl/GlContext.h"
#include "gpu/gl/GlPipeline.h"
#include "gpu/gl/GlResources.h"

namespace ximo::gpu::gl {

// One recorded encoder call.
namespace command {
struct Pipeline {
  std::shared_ptr<GlRenderPipelineState> state;
};
struct Depth {
  std::shared_ptr<GlDepthStencilState> state;  // null: no test, no writes
};
struct Slot {
  bool fragment;
  int slot;
  std::shared_ptr<GlBuffer> buffer;  // null with `staged`: inline bytes at `offset` in staging
  std::size_t offset;
  bool staged;
};
struct Texture {
  int slot;
  std::shared_ptr<GlTexture> texture;
};
struct Draw {
  int start, count, instances;
};
struct DrawIndexed {
  int count;
  IndexType type;
  std::shared_ptr<GlBuffer> buffer;
  std::size_t offset;
  int instances;
};
}  // namespace command

using Command = std::variant<command::Pipeline, command::Depth, command::Slot, command::Texture,
                             command::Draw, command::DrawIndexed>;

struct RecordedPass {
  std::shared_ptr<GlTexture> color, depth;
  RenderPassDescriptor descriptor;
  std::vector<Command> commands;
};

// Executes one recorded pass in the current context; answers a problem it met (an incomplete
// framebuffer).
std::optional<std::string> executePass(Context& context, const RecordedPass& pass, GLuint staging);

}  // namespace ximo::gpu::gl
