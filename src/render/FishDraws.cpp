// Back end (GPU objects and encoding).
// The fish's passes: every species' solid parts (and whole pictures of fish nothing later lies
// under), then every species' rims.
#include "render/FishDraws.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "render/FishDetail.h"

namespace ximo {

namespace {

// Whether a fish drawn after `fish` may lie under its rims: their pictures' circles on screen
// meet (half the sheet's length plus its height, in view heights) and the later one is not well
// in front (its depth moves by at most 0.02 of the 0.8 between far and near across the fish).
bool mayLieUnder(const FishInstance& later, const FishInstance& fish, float aspect) {
  const auto reach = [aspect](const FishInstance& f) {
    return 0.55f * (f.body.z * aspect + f.body.w);
  };
  const float apart = reach(later) + reach(fish);
  return std::fabs(later.body.x - fish.body.x) * aspect < apart &&
         std::fabs(later.body.y - fish.body.y) < apart && later.light.x < fish.light.x + 0.04f;
}

// For every fish in drawing order, whether any fish drawn after it may lie under it, or its own
// sheet may fold over itself (turned well towards or away from the viewer).
std::vector<bool> coveringFish(std::span<const FishDraw> draws, float aspect) {
  std::vector<const FishInstance*> order;
  for (const FishDraw& draw : draws) {
    for (const FishInstance& fish : draw.fish) order.push_back(&fish);
  }
  std::vector<bool> covering(order.size(), false);
  for (std::size_t i = 0; i < order.size(); ++i) {
    covering[i] = std::fabs(order[i]->motion.x) < 0.7f;
    for (std::size_t j = i + 1; j < order.size() && !covering[i]; ++j) {
      covering[i] = mayLieUnder(*order[j], *order[i], aspect);
    }
  }
  return covering;
}

}  // namespace

void encodeFishDraws(gpu::RenderCommandEncoder& encoder, const FishPassStates& states,
                     std::span<const FishDraw> draws, float aspect, float widthPixels) {
  const std::vector<bool> covering = coveringFish(draws, aspect);
  // Each draw's runs, worked out once for both passes.
  std::vector<std::vector<ShellRun>> runs;
  runs.reserve(draws.size());
  for (const FishDraw& draw : draws) {
    runs.push_back(shellRuns(draw.fish, aspect, widthPixels, draw.shell->errors));
  }
  encoder.setRenderPipelineState(states.pipeline);
  for (const bool rims : {false, true}) {
    std::size_t first = 0;  // the draw's first fish in `covering`
    for (std::size_t d = 0; d < draws.size(); ++d) {
      const FishDraw& draw = draws[d];
      const std::size_t start = first;
      first += draw.fish.size();
      if (rims && std::none_of(covering.begin() + static_cast<std::ptrdiff_t>(start),
                               covering.begin() + static_cast<std::ptrdiff_t>(first),
                               [](bool c) { return c; })) {
        continue;
      }
      encoder.setFragmentTexture(draw.texture, 0);
      encoder.setDepthStencilState(rims ? states.rims : states.solid);
      encoder.setVertexBuffer(draw.shell->vertices, 0, 2);
      std::optional<ShellPass> bound;  // the pass whose record is in fragment slot 2
      for (const ShellRun& run : runs[d]) {
        // Split the run where fish change between covering others (drawn in two passes) and not.
        std::size_t at = static_cast<std::size_t>(run.fish.data() - draw.fish.data()) + start;
        for (std::size_t from = 0; from < run.fish.size();) {
          const bool twoPasses = covering[at + from];
          std::size_t to = from + 1;
          while (to < run.fish.size() && covering[at + to] == twoPasses) ++to;
          const ShellPass pass = rims        ? ShellPass::rims
                                 : twoPasses ? ShellPass::solid
                                             : ShellPass::whole;
          const std::span<const FishInstance> fish = run.fish.subspan(from, to - from);
          from = to;
          if (rims && !twoPasses) continue;
          bool bytesSet = false;
          for (int side : {run.part.side, 1 - run.part.side}) {
            if (side != run.part.side && !run.part.bothSides) break;
            const ShellRange range = draw.shell->parts.range({side, run.part.level}, pass);
            if (range.count == 0) continue;
            if (bound != pass) {
              const auto& relief = draw.shell->reliefs[static_cast<std::size_t>(pass)];
              encoder.setFragmentBytes(relief.data(), sizeof relief, 2);
              bound = pass;
            }
            if (!bytesSet) encoder.setVertexBytes(fish.data(), fish.size_bytes(), 1);
            bytesSet = true;
            encoder.drawIndexedPrimitives(gpu::PrimitiveType::triangle, range.count,
                                          gpu::IndexType::uint16, draw.shell->indices, range.offset,
                                          static_cast<int>(fish.size()));
          }
        }
      }
    }
  }
  encoder.setDepthStencilState(nullptr);
}

}  // namespace ximo
