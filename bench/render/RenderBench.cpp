// ximo_bench_render: median and 90th-percentile times of whole frames (encode, execute, wait) of a
// TankRenderer drawing offscreen at 1400 × 700 (or `--size WxH`) on the headless GL device, for the
// default tank, the full tank with the swimmer, and the empty tank, whose frame is the plate and a
// few bubbles. llvmpipe draws on every core, so the figures depend on what else the machine runs:
// the load average is printed with them, and so is the processor time a frame takes over all
// threads and on the submitting thread alone (the serial part on a software rasterizer). Settings
// live in a scratch preferences domain that is removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpu/Gpu.h"
#include "gpu/gl/GlBackend.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"
#include "render/RenderView.h"
#include "render/Resources.h"
#include "render/TankRenderer.h"
#include "support/OffscreenView.h"
#include "support/Scenes.h"

namespace ximo {
namespace {

constexpr int warmUpFrames = 20;
constexpr int measuredFrames = 60;

std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string oneMinute;
  file >> oneMinute;
  return oneMinute.empty() ? "unknown" : oneMinute;
}

struct Scene {
  const char* name;
  Configuration config;
};

std::vector<Scene> scenes() {
  return {{"default tank (15 fish, planted, day)", bench::defaultTank()},
          {"full tank (240 fish, swimmer on)", bench::fullTank()},
          {"empty tank (plate and ambient bubbles)", bench::emptyTank()}};
}

struct Options {
  std::string scene;               // `--scene default|full|empty`: only that scene
  int width = 1400, height = 700;  // `--size WxH`
  bool processorOnly = false;      // `--processor-only`: print only the processor ms per frame
};

int run(const Options& options) {
  const int width = options.width, height = options.height;
  const auto device = gpu::gl::systemDefaultDevice();
  if (!device) {
    std::fprintf(stderr, "no headless OpenGL 4.3 device\n");
    return 1;
  }
  const ScratchDomain scratch("org.ximo.bench.render.");
  AquariumStore store(scratch.open());
  double now = 0;
  TankRenderer renderer(device, store, ResourceDirectory(XIMO_RESOURCE_DIR), [&] { return now; });
  bench::OffscreenView view(*device, width, height);

  if (!options.processorOnly) {
    std::printf("%s, %d x %d, frames of 1/60 s, load average %s\n", device->name().c_str(), width,
                height, loadAverage().c_str());
  }
  for (const Scene& scene : scenes()) {
    if (!options.scene.empty() && std::string(scene.name).rfind(options.scene, 0) != 0) continue;
    store.setConfig(scene.config);
    std::vector<double> times;
    double processor = 0, submitting = 0;
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
      now += 1.0 / 60.0;
      if (frame == warmUpFrames) {
        processor = bench::processorMilliseconds();
        submitting = bench::threadMilliseconds();
      }
      const auto start = std::chrono::steady_clock::now();
      renderer.draw(view);
      view.waitForFrame();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (frame >= warmUpFrames) times.push_back(took.count());
    }
    processor = (bench::processorMilliseconds() - processor) / measuredFrames;
    submitting = (bench::threadMilliseconds() - submitting) / measuredFrames;
    std::sort(times.begin(), times.end());
    if (options.processorOnly) {
      std::printf("%.2f\n", processor);
      continue;
    }
    std::printf(
        "%-40s median %6.1f ms  90th %6.1f ms  processor %6.1f ms  submitting thread %6.1f ms\n",
        scene.name, times[times.size() / 2], times[times.size() * 9 / 10], processor, submitting);
  }
  return 0;
}

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  ximo::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--scene" && i + 1 < argc) options.scene = argv[++i];
    if (argument == "--size" && i + 1 < argc &&
        std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
      std::fprintf(stderr, "--size takes WIDTHxHEIGHT\n");
      return 2;
    }
    if (argument == "--processor-only") options.processorOnly = true;
  }
  if (options.width < 2 || options.height < 2) return 2;
  try {
    return ximo::run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
