// The GL test helpers.
#include "GlTestSupport.h"

#include <fstream>

namespace ximo::gpu::testing {

// Sets up the device and queue for the GL tests and carries out the steps they share. A usual test
// gets a pipeline and a target, then calls render, which opens a cleared pass, hands the encoder
// to the test's callback, ends, commits and waits. After that, pixels copies the colour texture
// into memory and pixel picks one value from it. The member functions that make objects or render
// rely on SetUp having filled device_ and queue_.
TextureDescriptor texture(int width, int height, std::uint32_t usage, const std::string& label,
                          PixelFormat format) {
  TextureDescriptor descriptor;
  descriptor.format = format;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.usage = usage;
  descriptor.label = label;
  return descriptor;
}

ColorAttachment clearing(std::shared_ptr<Texture> texture, ClearColor color) {
  ColorAttachment attachment;
  attachment.texture = std::move(texture);
  attachment.load = LoadAction::clear;
  attachment.store = StoreAction::store;
  attachment.clearColor = color;
  return attachment;
}

void GlTest::SetUp() {
  device_ = gl::systemDefaultDevice({.debug = true});
  // The skip returns from SetUp and keeps the test body from running, so no test meets the null
  // device_ or queue_.
  if (!device_) GTEST_SKIP() << "no headless OpenGL 4.3 core device on this machine";
  queue_ = device_->makeCommandQueue();
  ASSERT_TRUE(queue_);
}

std::shared_ptr<Library> GlTest::library(const std::string& text) {
  if (text.empty()) return device_->makeLibrary(XIMO_TEST_LIBRARY);
  // Each text goes to the same file name in the fixture's folder, so tests should not count on an
  // earlier text still being on disk.
  return device_->makeLibrary(directory_.write("library.glsl", text));
}

std::shared_ptr<RenderPipelineState> GlTest::pipeline(const std::string& vertex,
                                                      const std::string& fragment, BlendState blend,
                                                      AttachmentFormats formats) {
  // The functions come from the default test library, loaded again on each call. A test with its
  // own shader text has to build its pipeline itself.
  const auto functions = library();
  auto descriptor = pipelineOf(vertex + "+" + fragment, functions->makeFunction(vertex),
                               functions->makeFunction(fragment), formats);
  descriptor.blend = blend;
  return device_->makeRenderPipelineState(descriptor);
}

Target GlTest::target(int width, int height, bool depth) {
  // The colour texture takes the default format, bgra8Unorm, whose four bytes per pixel are what
  // pixels counts on.
  Target result{
      device_->makeTexture(texture(width, height, textureUsageRenderTarget, "test colour")),
      nullptr};
  if (depth) {
    result.depth = device_->makeTexture(
        texture(width, height, textureUsageRenderTarget, "test depth", PixelFormat::depth32Float));
  }
  return result;
}

std::shared_ptr<CommandBuffer> GlTest::render(const Target& target, const Encode& encode,
                                              ClearColor clear) {
  auto commandBuffer = queue_->makeCommandBuffer();
  RenderPassDescriptor pass;
  pass.color = clearing(target.color, clear);
  // This is null for a target made without depth; the load action and clear value below are set
  // either way.
  pass.depth.texture = target.depth;
  pass.depth.load = LoadAction::clear;
  pass.depth.clearDepth = 1.0;
  auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
  // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
  // and the buffer is returned uncommitted.
  if (!encoder) {
    ADD_FAILURE() << "no encoder";
    return commandBuffer;
  }
  // The callback must leave the encoder open, because encoding is ended right after it.
  encode(*encoder);
  encoder->endEncoding();
  commandBuffer->commit();
  commandBuffer->waitUntilCompleted();
  return commandBuffer;
}

std::vector<std::uint8_t> GlTest::pixels(const Texture& texture) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(texture.width()) *
                                  static_cast<std::size_t>(texture.height()) * 4);
  // Rows are packed without gaps: a 4 × 2 texture gives rows of 16 bytes and 32 bytes in all.
  texture.getBytes(bytes.data(), static_cast<std::size_t>(texture.width()) * 4, 0, 0,
                   texture.width(), texture.height());
  return bytes;
}

std::array<int, 4> GlTest::pixel(const std::vector<std::uint8_t>& bytes, int width, int x, int y) {
  // With width 4, the pixel at x = 1, y = 1 starts at byte (1 × 4 + 1) × 4 = 20. The width must be
  // that of the texture the bytes came from, and x and y must lie inside it.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         4;
  return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

void GlTest::rectangle(RenderCommandEncoder& encoder, std::array<float, 4> rect, float z,
                       std::array<float, 4> color) {
  // The rectangle's four numbers come first, then its depth; three zeros fill the block up to
  // eight floats.
  const float geometry[8] = {rect[0], rect[1], rect[2], rect[3], z, 0, 0, 0};
  encoder.setVertexBytes(geometry, sizeof geometry, 0);
  encoder.setVertexBytes(color.data(), sizeof(float) * 4, 1);
}

}  // namespace ximo::gpu::testing
