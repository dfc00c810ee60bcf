// Back end (GPU objects and encoding).
// TankRenderer::snapshot: one frame of 1/30 s rendered offscreen and written as a PNG file.
#include <vector>

#include "render/PngWriter.h"
#include "render/TankError.h"
#include "render/TankRenderer.h"

namespace ximo {

// Draws a frame through the same render call with textures of its own, waits for the GPU, then
// copies the pixels back and hands them to writePng. Each GPU object is checked as it is made, so
// a failure throws before anything is encoded or the file is touched.
void TankRenderer::snapshot(const std::filesystem::path& file, int width, int height) {
  gpu::TextureDescriptor description{
      .format = gpu::PixelFormat::bgra8Unorm,
      .width = width,
      .height = height,
      .mipmapped = false,
      .usage = gpu::textureUsageRenderTarget,
      .storage = gpu::StorageMode::shared,
      .label = "snapshot colour",
  };
  const std::shared_ptr<gpu::Texture> color = device_->makeTexture(description);
  if (!color) throw TankError(tankMessage::previewImageFailed);
  // The description is reused, so the depth texture keeps the colour texture's size and usage. It
  // can be private because its contents are never read back.
  description.format = gpu::PixelFormat::depth32Float;
  description.storage = gpu::StorageMode::private_;
  description.label = "snapshot depth";
  const std::shared_ptr<gpu::Texture> depth = device_->makeTexture(description);
  if (!depth) throw TankError(tankMessage::previewBufferFailed);
  const std::shared_ptr<gpu::CommandBuffer> commandBuffer = queue_->makeCommandBuffer();
  if (!commandBuffer) throw TankError(tankMessage::previewBufferFailed);

  gpu::RenderPassDescriptor pass;
  pass.color = {.texture = color,
                .load = gpu::LoadAction::clear,
                .store = gpu::StoreAction::store,
                .clearColor = {0, 0, 0, 1}};
  pass.depth = {.texture = depth,
                .load = gpu::LoadAction::clear,
                .store = gpu::StoreAction::dontCare,
                .clearDepth = 1.0};
  render(*commandBuffer, pass, width, height, 1.0f / 30.0f);

  commandBuffer->commit();
  // The pixels are complete only once the GPU has finished, so the wait and the status check must
  // come before getBytes.
  commandBuffer->waitUntilCompleted();
  if (commandBuffer->status() == gpu::CommandBuffer::Status::error) {
    throw gpu::Error(commandBuffer->error().value_or(tankMessage::gpuWorkFailed));
  }

  // Rows are packed without padding, the layout writePng checks for: 1400 × 700 needs 5,600 bytes
  // a row and 3,920,000 in all.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height), 0);
  color->getBytes(pixels.data(), stride, 0, 0, width, height);
  writePng(file, pixels, width, height);
}

}  // namespace ximo
