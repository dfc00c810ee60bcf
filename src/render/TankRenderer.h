// TankRenderer owns every GPU object of the tank and the simulation it draws: construction loads
// all resources and fails as a whole; a frame is encoded by `render`, paced by `draw`, and a
// single frame can be written to a PNG file by `snapshot`.
//
// The renderer's files come in two halves, each named in its first comment: the front end turns
// the simulation's state into plain records and makes no GPU calls; the back end makes the GPU
// objects and encodes the passes from those records.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gpu/Gpu.h"
#include "model/AquariumStore.h"
#include "render/FishShell.h"
#include "render/GpuRecords.h"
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
  // The front end's output for one frame: what the passes read besides the simulation's own
  // instance and particle records.
  struct FrameRecords {
    SceneUniforms uniforms;
    std::span<const float, AquariumSimulation::surfaceSamples> field;
    float aspect = 1;
    float width = 1;            // drawable width in pixels
    std::size_t waveCount = 0;  // records in waveCopy_
    bool swimmer = false;
  };

  // One frame: the bake pass when due, then the frame's pass with its draws in order.
  void render(gpu::CommandBuffer& commandBuffer, const gpu::RenderPassDescriptor& descriptor,
              int width, int height, float dt);
  const std::shared_ptr<gpu::Texture>& backdropTexture(Habitat habitat) const;
  // Front end: advances the simulation by `dt` and packs the frame's records.
  FrameRecords recordFrame(Habitat habitat, int width, int height, float dt);
  // Back end, one function per pass's draws (TankPasses.cpp).
  void encodeScene(gpu::RenderCommandEncoder& encoder, const FrameRecords& frame);
  void encodeFish(gpu::RenderCommandEncoder& encoder, const FrameRecords& frame, float dt);
  void encodeSwimmer(gpu::RenderCommandEncoder& encoder);
  void encodeSpray(gpu::RenderCommandEncoder& encoder,
                   const std::shared_ptr<gpu::Texture>& backdrop, std::size_t waveCount);
  void encodeParticles(gpu::RenderCommandEncoder& encoder, float aspect);

  std::shared_ptr<gpu::Device> device_;
  std::shared_ptr<gpu::CommandQueue> queue_;
  std::unique_ptr<WaterPlate> plate_;
  std::shared_ptr<gpu::RenderPipelineState> fin_, skin_, particle_, spray_;
  // Fish draw their solid parts with depth_, then their translucent rims with depthTest_.
  std::shared_ptr<gpu::DepthStencilState> depth_, depthTest_;
  std::vector<FishInstance> frameFish_;  // this frame's fish, every species, in drawing order
  std::shared_ptr<gpu::Texture> habitat_, stream_, reef_;
  std::map<Species, std::shared_ptr<gpu::Texture>> fishTextures_;
  std::map<Species, FishShell> shells_;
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
