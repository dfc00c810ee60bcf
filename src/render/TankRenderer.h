// TankRenderer owns every GPU object of the tank and the simulation it draws: construction loads
// all resources and fails as a whole; a frame is encoded by `render`, paced by `draw`, and a
// single frame can be written to a PNG file by `snapshot`.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "gpu/Gpu.h"
#include "model/AquariumStore.h"
#include "render/FishShell.h"
#include "render/RenderView.h"
#include "render/Resources.h"
#include "render/WaterPlate.h"
#include "simulation/AquariumSimulation.h"

namespace ximo {

class TankRenderer {
 public:
  // Monotonic media time in seconds.
  using MediaClock = std::function<double()>;

  // Throws TankError with a message, or the backend's gpu::Error, on the first failing step.
  TankRenderer(std::shared_ptr<gpu::Device> device, AquariumStore& store,
               ResourceDirectory resources = ResourceDirectory::application(),
               MediaClock clock = {});
  TankRenderer(const TankRenderer&) = delete;
  TankRenderer& operator=(const TankRenderer&) = delete;

  // Particles go to the GPU in inline batches of at most this many records (3 072 bytes).
  static constexpr std::size_t particleBatch = 96;

  AquariumSimulation& simulation() { return *simulation_; }

  // Encodes, presents and paces one frame into the view; never fails (a missing pass, drawable or
  // command buffer skips the frame).
  void draw(RenderView& view);
  // The next frame starts the clock afresh; the night level is sampled again.
  void resetClock();
  // Renders one frame of 1/30 s offscreen and writes it as a PNG file. Throws TankError.
  void snapshot(const std::filesystem::path& file, int width = 1400, int height = 700);

 private:
  void render(gpu::CommandBuffer& commandBuffer, const gpu::RenderPassDescriptor& descriptor,
              int width, int height, float dt);

  std::shared_ptr<gpu::Device> device_;
  std::shared_ptr<gpu::CommandQueue> queue_;
  std::unique_ptr<WaterPlate> plate_;
  std::shared_ptr<gpu::RenderPipelineState> fin_, skin_, particle_, spray_;
  std::shared_ptr<gpu::DepthStencilState> depth_;
  std::shared_ptr<gpu::Texture> habitat_, stream_, reef_;
  std::map<Species, std::shared_ptr<gpu::Texture>> fishTextures_;
  std::map<Species, FishShell> shells_;
  // Every shell's triangles by side and detail level (the same for all species); a fish draws
  // only the part it needs instead of the shell's full index list.
  std::shared_ptr<gpu::Buffer> detailIndices_;
  std::shared_ptr<gpu::Buffer> mesh_;
  std::int64_t vertexCount_ = 0, indexCount_ = 0, frames_ = 0, colorOffset_ = 0, poseOffset_ = 0;
  std::unique_ptr<AquariumSimulation> simulation_;
  AquariumStore& store_;
  MediaClock clock_;
  std::optional<double> lastTick_;
  double nextCostCheck_ = 0;
  std::array<Wave, AquariumSimulation::maximumWaves> waveCopy_{};  // this frame's waves
};

// The cost check's rule: the render scale after a frame that took `gpuSeconds` on the GPU, for a
// frame budget of `budgetSeconds` (down by 0.1 to 0.7 when slow, up by 0.05 to 1.0 when fast).
double adjustedRenderScale(double scale, double gpuSeconds, double budgetSeconds);

}  // namespace ximo
