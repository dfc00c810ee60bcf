// Helpers of the GL backend tests: the headless device (the test is skipped without one), shader
// libraries written to temporary files, render targets, one-pass frames and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PipelineOf.h"
#include "TemporaryFolder.h"
#include "gpu/Gpu.h"
#include "gpu/gl/GlBackend.h"

namespace ximo::gpu::testing {

using ximo::testing::pipelineOf;

// The formats of a target with a depth texture.
inline constexpr AttachmentFormats withDepth{.depth = PixelFormat::depth32Float};

TextureDescriptor texture(int width, int height, std::uint32_t usage, const std::string& label,
                          PixelFormat format = PixelFormat::bgra8Unorm);
// Colour attachment 0 cleared to `color` and stored.
ColorAttachment clearing(std::shared_ptr<Texture> texture, ClearColor color);

struct Target {
  std::shared_ptr<Texture> color, depth;
};

using Encode = std::function<void(RenderCommandEncoder&)>;

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // TestLibrary.glsl (the shaders most tests draw with), or a library of the given text.
  std::shared_ptr<Library> library(const std::string& text = {});
  // For targets without a depth texture unless `formats` says otherwise.
  std::shared_ptr<RenderPipelineState> pipeline(const std::string& vertex,
                                                const std::string& fragment, BlendState blend = {},
                                                AttachmentFormats formats = {});
  Target target(int width, int height, bool depth = true);
  // One pass into the target, cleared to `clear` (and depth 1.0), committed and waited for.
  std::shared_ptr<CommandBuffer> render(const Target& target, const Encode& encode,
                                        ClearColor clear = {0, 0, 0, 1});
  // The target's pixels, rows top to bottom, BGRA bytes.
  std::vector<std::uint8_t> pixels(const Texture& texture);
  static std::array<int, 4> pixel(const std::vector<std::uint8_t>& bytes, int width, int x, int y);
  // Sets the rectangle, its depth and one colour for the "rect" vertex function.
  static void rectangle(RenderCommandEncoder& encoder, std::array<float, 4> rect, float z,
                        std::array<float, 4> color);

  std::shared_ptr<Device> device_;
  std::shared_ptr<CommandQueue> queue_;
  const ximo::testing::TemporaryFolder directory_{"gpu"};
};

}  // namespace ximo::gpu::testing
