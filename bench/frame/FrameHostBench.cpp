// How much CPU one frame costs the host: simulation step, uniforms, instances and every encoder
// call of TankRenderer::draw, on the recording backend (no GPU work), for the default tank and the
// full one. Uses the painted resources and a scratch preferences domain that it removes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gpu/recording/RecordingDevice.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"
#include "render/TankRenderer.h"

namespace ximo {
namespace {

class BenchView : public RenderView {
 public:
  explicit BenchView(gpu::Device& device) {
    gpu::TextureDescriptor description{.width = 1400,
                                       .height = 700,
                                       .usage = gpu::textureUsageRenderTarget,
                                       .storage = gpu::StorageMode::private_,
                                       .label = "drawable"};
    drawable_->target = device.makeTexture(description);
    description.format = gpu::PixelFormat::depth32Float;
    depth_ = device.makeTexture(description);
  }
  std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() override {
    gpu::RenderPassDescriptor pass;
    pass.color.texture = drawable_->target;
    pass.color.load = gpu::LoadAction::clear;
    pass.depth.texture = depth_;
    pass.depth.load = gpu::LoadAction::clear;
    return pass;
  }
  std::shared_ptr<gpu::Drawable> currentDrawable() override { return drawable_; }

 private:
  struct Drawable : gpu::Drawable {
    std::shared_ptr<gpu::Texture> target;
    std::shared_ptr<gpu::Texture> texture() override { return target; }
    void present() override {}
  };
  std::shared_ptr<Drawable> drawable_ = std::make_shared<Drawable>();
  std::shared_ptr<gpu::Texture> depth_;
};

void frame(benchmark::State& state, bool full) {
  const ScratchDomain domain("bench.frame.");
  {
    AquariumStore store(domain.open());
    if (full) {
      store.update([](Configuration& config) {
        for (Species species : allSpecies) config.counts[std::string(rawValue(species))] = 24;
        config.swimmer = true;
      });
    }
    auto device = std::make_shared<gpu::recording::RecordingDevice>();
    double now = 0;
    TankRenderer renderer(device, store, ResourceDirectory(XIMO_RESOURCE_DIR),
                          [&now] { return now; });
    BenchView view(*device);
    for (int warm = 0; warm < 120; ++warm) {
      now += 1.0 / 60;
      renderer.draw(view);
      device->log().clear();
    }
    for (auto _ : state) {
      now += 1.0 / 60;
      renderer.draw(view);
      device->log().clear();
    }
  }
}

BENCHMARK_CAPTURE(frame, default_tank, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, full_tank_with_swimmer, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  // Never touch the user's settings from a benchmark.
  setenv("XDG_CONFIG_HOME", "/tmp/ximo-bench-config", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
