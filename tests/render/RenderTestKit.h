// A renderer on the recording backend over the fixture resources, a store on a scratch domain,
// and a fake tank canvas whose media clock the test advances.
#pragma once

#include <memory>
#include <string>

#include "ResourceFixture.h"
#include "gpu/recording/RecordingDevice.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"
#include "render/TankRenderer.h"

namespace ximo::testing {

// The cost check's view of the canvas.
struct FakeCanvas : ScalableCanvas {
  int framesPerSecond = 60;
  double scale = 1.0;
  int scaleWrites = 0;
  int preferredFramesPerSecond() const override { return framesPerSecond; }
  double renderScale() const override { return scale; }
  void setRenderScale(double value) override {
    scale = value;
    ++scaleWrites;
  }
};

struct FakeDrawable : gpu::Drawable {
  std::shared_ptr<gpu::Texture> target;
  int presented = 0;
  std::shared_ptr<gpu::Texture> texture() override { return target; }
  void present() override { ++presented; }
};

class FakeView : public RenderView {
 public:
  FakeView(gpu::Device& device, int width, int height) {
    gpu::TextureDescriptor description{.format = gpu::PixelFormat::bgra8Unorm,
                                       .width = width,
                                       .height = height,
                                       .usage = gpu::textureUsageRenderTarget,
                                       .storage = gpu::StorageMode::private_,
                                       .label = "drawable"};
    drawable->target = device.makeTexture(description);
    description.format = gpu::PixelFormat::depth32Float;
    description.label = "canvas depth";
    depth_ = device.makeTexture(description);
  }

  // Advances the media clock, then lets the renderer draw a frame.
  void draw(TankRenderer& renderer, double advanceSeconds = 0) {
    now += advanceSeconds;
    renderer.draw(*this);
  }

  std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() override {
    if (!hasPass) return std::nullopt;
    gpu::RenderPassDescriptor pass;
    pass.color = {.texture = drawable->target,
                  .load = gpu::LoadAction::clear,
                  .store = gpu::StoreAction::store,
                  .clearColor = {0.01, 0.04, 0.04, 1}};
    pass.depth = {.texture = depth_, .load = gpu::LoadAction::clear, .clearDepth = 1.0};
    return pass;
  }
  std::shared_ptr<gpu::Drawable> currentDrawable() override { return drawable; }
  std::weak_ptr<ScalableCanvas> tankCanvas() override {
    if (!isTankCanvas) return {};
    return canvas;
  }

  double now = 100;  // media time, seconds
  bool hasPass = true;
  bool isTankCanvas = true;
  std::shared_ptr<FakeCanvas> canvas = std::make_shared<FakeCanvas>();
  std::shared_ptr<FakeDrawable> drawable = std::make_shared<FakeDrawable>();

 private:
  std::shared_ptr<gpu::Texture> depth_;
};

// A preferences domain of its own for one test, removed afterwards.
struct RendererKit {
  ResourceFixture resources;
  std::shared_ptr<gpu::recording::RecordingDevice> device =
      std::make_shared<gpu::recording::RecordingDevice>();
  ScratchDomain preferences{"test.render."};
  AquariumStore store{preferences.open()};
  FakeView view{*device, 200, 100};

  // Built on first use, so tests can break resources or the device first.
  TankRenderer& renderer() {
    if (!renderer_) build();
    return *renderer_;
  }
  void build() {
    renderer_ = std::make_unique<TankRenderer>(
        device, store, ResourceDirectory(resources.directory()), [this] { return view.now; });
    device->log().clear();
  }

 private:
  std::unique_ptr<TankRenderer> renderer_;
};

}  // namespace ximo::testing
