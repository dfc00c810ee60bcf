// ximo_bench_render: median and 90th-percentile times of whole frames (encode, execute, wait) of a
// TankRenderer drawing offscreen at 1400 × 700 on the headless GL device, for the default tank,
// the full tank with the swimmer, and the empty tank, whose frame is the plate and a few bubbles.
// llvmpipe draws on every core, so the figures depend on what else the machine runs: the load
// average is printed with them, and so is the processor time a frame takes over all threads.
// Settings live in a scratch preferences domain that is removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "gpu/Gpu.h"
#include "gpu/gl/GlDevice.h"
#include "model/AquariumStore.h"
#include "model/Preferences.h"
#include "model/Species.h"
#include "render/RenderView.h"
#include "render/Resources.h"
#include "render/TankRenderer.h"

namespace ximo {
namespace {

constexpr int width = 1400;
constexpr int height = 700;
constexpr int warmUpFrames = 20;
constexpr int measuredFrames = 60;

class OffscreenDrawable : public gpu::Drawable {
 public:
  explicit OffscreenDrawable(std::shared_ptr<gpu::Texture> texture)
      : texture_(std::move(texture)) {}
  std::shared_ptr<gpu::Texture> texture() override { return texture_; }
  void present() override {}

 private:
  std::shared_ptr<gpu::Texture> texture_;
};

// A view with one colour and one depth texture, cleared like the tank canvas.
class OffscreenView : public RenderView {
 public:
  explicit OffscreenView(gpu::Device& device) {
    color_ = device.makeTexture({.format = gpu::PixelFormat::bgra8Unorm,
                                 .width = width,
                                 .height = height,
                                 .usage = gpu::textureUsageRenderTarget,
                                 .storage = gpu::StorageMode::shared,
                                 .label = "bench colour"});
    depth_ = device.makeTexture({.format = gpu::PixelFormat::depth32Float,
                                 .width = width,
                                 .height = height,
                                 .usage = gpu::textureUsageRenderTarget,
                                 .storage = gpu::StorageMode::private_,
                                 .label = "bench depth"});
    drawable_ = std::make_shared<OffscreenDrawable>(color_);
  }

  std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() override {
    gpu::RenderPassDescriptor pass;
    pass.color = {
        .texture = color_, .load = gpu::LoadAction::clear, .clearColor = {0.01, 0.04, 0.04, 1}};
    pass.depth = {.texture = depth_, .load = gpu::LoadAction::clear, .clearDepth = 1.0};
    return pass;
  }
  std::shared_ptr<gpu::Drawable> currentDrawable() override { return drawable_; }

  // Reading one pixel back waits until the frame has been drawn.
  void waitForFrame() const {
    std::uint8_t pixel[4];
    color_->getBytes(pixel, 4, 0, 0, 1, 1);
  }

 private:
  std::shared_ptr<gpu::Texture> color_, depth_;
  std::shared_ptr<OffscreenDrawable> drawable_;
};

// Processor time of the whole process (every llvmpipe thread), in milliseconds.
double processorMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string oneMinute;
  file >> oneMinute;
  return oneMinute.empty() ? "unknown" : oneMinute;
}

// Removes the scratch domain however the run ends.
struct ScratchDomain {
  std::string name;
  ~ScratchDomain() { Preferences::removeDomain(name); }
};

struct Scene {
  const char* name;
  Configuration config;
};

std::vector<Scene> scenes() {
  Configuration defaults;  // 15 fish of four species, planted, close lens
  defaults.lighting = Lighting::day;
  Configuration full = defaults;
  for (const Species species : allCases<Species>())
    full.counts[std::string(rawValue(species))] = Configuration::maximumCount;
  full.swimmer = true;
  Configuration empty = defaults;
  for (const Species species : allCases<Species>())
    empty.counts[std::string(rawValue(species))] = 0;
  return {{"default tank (15 fish, planted, day)", defaults},
          {"full tank (240 fish, swimmer on)", full},
          {"empty tank (plate and ambient bubbles)", empty}};
}

int run() {
  const auto device = gpu::gl::systemDefaultDevice();
  if (!device) {
    std::fprintf(stderr, "no headless OpenGL 4.3 device\n");
    return 1;
  }
  ScratchDomain scratch{"org.ximo.bench.render." + std::to_string(std::random_device{}())};
  auto preferences = Preferences::suite(scratch.name);
  if (!preferences) {
    std::fprintf(stderr, "cannot open a scratch preferences domain\n");
    return 1;
  }
  AquariumStore store(std::move(*preferences));
  double now = 0;
  TankRenderer renderer(device, store, ResourceDirectory(XIMO_RESOURCE_DIR), [&] { return now; });
  OffscreenView view(*device);

  std::printf("%s, %d x %d, frames of 1/60 s, load average %s\n", device->name().c_str(), width,
              height, loadAverage().c_str());
  for (const Scene& scene : scenes()) {
    store.setConfig(scene.config);
    std::vector<double> times;
    double processor = 0;
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
      now += 1.0 / 60.0;
      if (frame == warmUpFrames) processor = processorMilliseconds();
      const auto start = std::chrono::steady_clock::now();
      renderer.draw(view);
      view.waitForFrame();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (frame >= warmUpFrames) times.push_back(took.count());
    }
    processor = (processorMilliseconds() - processor) / measuredFrames;
    std::sort(times.begin(), times.end());
    std::printf("%-40s median %6.1f ms  90th percentile %6.1f ms  processor %6.1f ms\n", scene.name,
                times[times.size() / 2], times[times.size() * 9 / 10], processor);
  }
  return 0;
}

}  // namespace
}  // namespace ximo

int main() {
  try {
    return ximo::run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
