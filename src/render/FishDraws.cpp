// Back end (GPU objects and encoding).
// The fish's two passes: every species' solid parts, then every species' rims.
#include "render/FishDraws.h"

#include "render/FishDetail.h"

namespace ximo {

void encodeFishDraws(gpu::RenderCommandEncoder& encoder, const FishPassStates& states,
                     std::span<const FishDraw> draws, float aspect, float widthPixels) {
  encoder.setRenderPipelineState(states.pipeline);
  for (const bool rims : {false, true}) {
    for (const FishDraw& draw : draws) {
      const std::array<Float4, 2>& relief = rims ? draw.shell->rimRelief : draw.shell->solidRelief;
      encoder.setFragmentTexture(draw.texture, 0);
      encoder.setFragmentBytes(relief.data(), sizeof relief, 2);
      encoder.setDepthStencilState(rims ? states.rims : states.solid);
      encoder.setVertexBuffer(draw.shell->vertices, 0, 2);
      for (const ShellRun& run : shellRuns(draw.fish, aspect, widthPixels, draw.shell->errors)) {
        encoder.setVertexBytes(run.fish.data(), run.fish.size_bytes(), 1);
        const ShellRange range = shellDetailRange(run.part);
        encoder.drawIndexedPrimitives(gpu::PrimitiveType::triangle, range.count,
                                      gpu::IndexType::uint16, states.detailIndices, range.offset,
                                      static_cast<int>(run.fish.size()));
      }
    }
  }
  encoder.setDepthStencilState(nullptr);
}

}  // namespace ximo
