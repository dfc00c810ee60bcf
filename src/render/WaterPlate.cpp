// Back end (GPU objects and encoding).
// WaterPlate: the row that splits the plate, the bake's own pass and the plate's draws.
#include "render/WaterPlate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "render/GpuRecords.h"
#include "render/TankPipelines.h"

namespace ximo {

namespace {

// One strip of the plate in vertex slot 1: its top and bottom edge in tank y.
void drawStrip(gpu::RenderCommandEncoder& encoder, float top, float bottom) {
  const std::array<float, 4> rows = {top, bottom, 0, 0};
  encoder.setVertexBytes(rows.data(), sizeof rows, 1);
  encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 6);
}

}  // namespace

int waterTopRow(std::span<const float> field, int height) {
  double deepest = -std::numeric_limits<double>::infinity();  // the line's lowest point, tank y
  for (const float h : field) {
    if (std::isfinite(h)) deepest = std::max(deepest, AquariumSimulation::surface - double(h));
  }
  if (!std::isfinite(deepest)) deepest = AquariumSimulation::surface;
  // Row r's centre lies r + 0.5 pixels from the top.
  const double row = std::ceil(deepest * height + meniscusReach);
  return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(height)));
}

WaterPlate::WaterPlate(std::shared_ptr<gpu::Device> device, gpu::Library& library)
    : device_(std::move(device)) {
  const auto make = [&](TankPipelineName name) {
    return device_->makeRenderPipelineState(pipelineDescriptor(tankPipeline(name), library));
  };
  plate_ = make(TankPipelineName::plate);
  water_ = make(TankPipelineName::water);
  bakePipeline_ = make(TankPipelineName::bake);
}

bool WaterPlate::fits(const std::shared_ptr<gpu::Texture>& backdrop, int width, int height) const {
  return bakedFrom_ && bakedFrom_ == backdrop && bake_->width() == width &&
         bake_->height() == height;
}

void WaterPlate::prepare(gpu::CommandBuffer& commandBuffer,
                         const std::shared_ptr<gpu::Texture>& backdrop, float code, int width,
                         int height) {
  if (fits(backdrop, width, height)) return;
  bakedFrom_.reset();
  if (!bake_ || bake_->width() != width || bake_->height() != height) {
    bake_ =
        device_->makeTexture({.format = gpu::PixelFormat::bgra8Unorm,
                              .width = width,
                              .height = height,
                              .usage = gpu::textureUsageRenderTarget | gpu::textureUsageShaderRead,
                              .storage = gpu::StorageMode::private_,
                              .label = "plate bake"});
    if (!bake_) return;
  }
  gpu::RenderPassDescriptor pass;
  pass.color.texture = bake_;
  pass.color.load = gpu::LoadAction::dontCare;  // the bake covers every pixel
  const std::shared_ptr<gpu::RenderCommandEncoder> encoder =
      commandBuffer.makeRenderCommandEncoder(pass);
  if (!encoder) return;
  // The bake reads only the aspect and the backdrop code of the scene.
  SceneUniforms scene{};
  scene.env = {0, 0, static_cast<float>(width) / static_cast<float>(height),
               static_cast<float>(width)};
  scene.animation = {0, 0, code, 0};
  encoder->setVertexBytes(&scene, sizeof scene, 0);
  encoder->setFragmentBytes(&scene, sizeof scene, 0);
  encoder->setRenderPipelineState(bakePipeline_);
  encoder->setFragmentTexture(backdrop, 0);
  drawStrip(*encoder, 0, 1);
  encoder->endEncoding();
  bakedFrom_ = backdrop;
}

void WaterPlate::draw(gpu::RenderCommandEncoder& encoder,
                      const std::shared_ptr<gpu::Texture>& backdrop, std::span<const float> field,
                      int width, int height) const {
  encoder.setRenderPipelineState(plate_);
  encoder.setFragmentTexture(backdrop, 0);
  if (!fits(backdrop, width, height)) {
    drawStrip(encoder, 0, 1);
    return;
  }
  // Both strips take the same edge, on a boundary between pixel rows.
  const float split = static_cast<float>(waterTopRow(field, height)) / static_cast<float>(height);
  drawStrip(encoder, 0, split);
  encoder.setRenderPipelineState(water_);
  encoder.setFragmentTexture(bake_, 1);
  drawStrip(encoder, split, 1);
}

}  // namespace ximo
