// Frames drawn on the headless GL device and read back: byte order and orientation, depth, the
// blend equations, inline data in several slots, index buffers and vertex buffers at offsets.
#include <cstring>

#include "GlTestSupport.h"

namespace ximo::gpu::testing {
namespace {

using Color = std::array<float, 4>;
// Colours are RGBA here, while the pixels read back are BGRA; expectPixel converts between them.
constexpr Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
// Left, bottom, right and top in clip coordinates.
constexpr std::array<float, 4> wholeView{-1, -1, 1, 1};

// Expects a BGRA pixel within one step of the colour given as RGBA in 0…1.
void expectPixel(std::array<int, 4> bgra, Color rgba, const std::string& where) {
  // Reorders RGBA to BGRA and rounds to the nearest byte: 0.25 gives 63.75 + 0.5, cut to 64. A
  // component such as 0.5 falls on 127.5, which may be stored as 127 or 128, hence the tolerance
  // of one step.
  const int expected[4] = {
      static_cast<int>(rgba[2] * 255 + 0.5f), static_cast<int>(rgba[1] * 255 + 0.5f),
      static_cast<int>(rgba[0] * 255 + 0.5f), static_cast<int>(rgba[3] * 255 + 0.5f)};
  for (int lane = 0; lane < 4; ++lane) {
    EXPECT_NEAR(bgra[lane], expected[lane], 1) << where << ", byte " << lane;
  }
}

TEST_F(GlTest, ClearsAndReadsBackBgraWithTheTopRowFirst) {
  // The target has a depth texture unless told otherwise, and a pipeline must be built for the
  // same depth format as the pass it is set in.
  const auto draw = pipeline("rect", "colour", {}, withDepth);
  const Target frame = target(4, 4);
  render(frame,
         [&](RenderCommandEncoder& encoder) {
           encoder.setRenderPipelineState(draw);
           rectangle(encoder, {-1, 0, 0, 1}, 0, green);  // the top-left quarter: clip y up
           encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
         },
         {1.0, 0.5, 0.25, 1.0});

  // Only one quarter is green, so a picture flipped in either direction would put the clear colour
  // at the top left.
  const auto bytes = pixels(*frame.color);
  expectPixel(pixel(bytes, 4, 0, 0), green, "top left");
  expectPixel(pixel(bytes, 4, 1, 1), green, "top left");
  expectPixel(pixel(bytes, 4, 3, 0), {1.0f, 0.5f, 0.25f, 1}, "top right");
  expectPixel(pixel(bytes, 4, 0, 3), {1.0f, 0.5f, 0.25f, 1}, "bottom left");
  EXPECT_EQ(pixel(bytes, 4, 3, 3)[2], 255) << "red is the third byte";

  // A region (x 0…2, rows 1…2) at tight, padded and odd strides: rows top down, padding kept.
  for (const std::size_t stride : {12u, 16u, 13u}) {
    SCOPED_TRACE(::testing::Message() << "stride " << stride);
    // Two rows of three 4-byte pixels, 12 bytes each, so strides 12, 16 and 13 leave 0, 4 and 1
    // bytes of padding. The filler byte shows whether the copy writes into them.
    std::vector<std::uint8_t> region(stride * 2, 0xab);
    // The region starts at x 0, y 1 and is 3 wide and 2 high. Frame row 1 is the last one in the
    // green quarter and row 2 lies below it, so swapped rows would be noticed.
    frame.color->getBytes(region.data(), stride, 0, 1, 3, 2);
    const auto at = [&](int x, int y) {
      const std::uint8_t* p = region.data() + stride * static_cast<std::size_t>(y) + 4 * x;
      return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    expectPixel(at(1, 0), green, "region top row");
    expectPixel(at(2, 0), {1.0f, 0.5f, 0.25f, 1}, "region top row, right");
    expectPixel(at(0, 1), {1.0f, 0.5f, 0.25f, 1}, "region second row");
    for (std::size_t pad = 12; pad < stride; ++pad) EXPECT_EQ(region[pad], 0xab) << "padding";
  }
}

TEST_F(GlTest, DepthTestPassesNearerFragmentsAndNoStateNeitherTestsNorWrites) {
  // One rectangle over the whole view, drawn in list order; `depth` says whether the depth state
  // is bound for it.
  struct Step {
    float z;
    Color color;
    bool depth;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Color expected;
  };
  // The last two cases tell testing and writing apart. Red at 0.2 is written, yet green at 0.9
  // covers it because without a state nothing is tested. Red at 0.5 without a state leaves the
  // depth at 1, so green at 0.9 still passes; had red written its depth, green would fail.
  const std::vector<Case> cases = {
      {"a farther fragment fails", {{0.5f, red, true}, {0.8f, green, true}}, red},
      {"a nearer fragment passes", {{0.5f, red, true}, {0.2f, blue, true}}, blue},
      {"the depth clears to 1", {{0.999f, red, true}}, red},
      {"no state does not test", {{0.2f, red, true}, {0.9f, green, false}}, green},
      {"no state does not write", {{0.5f, red, false}, {0.9f, green, true}}, green},
  };
  const auto draw = pipeline("rect", "colour", {}, withDepth);
  const auto depth = device_->makeDepthStencilState(
      {.compare = CompareFunction::less, .depthWriteEnabled = true, .label = "depth"});
  ASSERT_TRUE(depth);
  const Target frame = target(2, 2);
  for (const Case& test : cases) {
    // Every case shares one target, so each pass has to start from a cleared depth or the previous
    // case would decide the result.
    render(frame, [&](RenderCommandEncoder& encoder) {
      encoder.setRenderPipelineState(draw);
      for (const Step& step : test.steps) {
        // Null has to undo a state bound by an earlier step, since all steps share one encoder.
        encoder.setDepthStencilState(step.depth ? depth : nullptr);
        rectangle(encoder, wholeView, step.z, step.color);
        encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
      }
    });
    expectPixel(pixel(pixels(*frame.color), 2, 1, 1), test.expected, test.name);
  }
}

TEST_F(GlTest, BlendingFollowsTheSourceOverEquations) {
  // The colour is weighted by the source's alpha, but alpha itself uses factor one; with
  // sourceAlpha there it would be multiplied by itself.
  const BlendState alpha{.enabled = true,
                         .sourceRGB = BlendFactor::sourceAlpha,
                         .destinationRGB = BlendFactor::oneMinusSourceAlpha,
                         .sourceAlpha = BlendFactor::one,
                         .destinationAlpha = BlendFactor::oneMinusSourceAlpha};
  const ClearColor destination{0.2, 0.4, 0.6, 0.5};
  const Color source{1.0f, 0.0f, 0.5f, 0.25f};
  const float sa = source[3];
  // Works out to red 0.25 + 0.15 = 0.4, green 0.3, blue 0.125 + 0.45 = 0.575 and alpha 0.25 +
  // 0.375 = 0.625.
  const Color blended{source[0] * sa + 0.2f * (1 - sa), source[1] * sa + 0.4f * (1 - sa),
                      source[2] * sa + 0.6f * (1 - sa), sa + 0.5f * (1 - sa)};
  struct Case {
    const char* name;
    BlendState blend;
    Color expected;
  };
  // With blending off the source replaces the destination whole, its alpha of 0.25 included.
  // Blending belongs to the pipeline, so each case builds its own.
  for (const Case& test : {Case{"blending on", alpha, blended}, Case{"blending off", {}, source}}) {
    const auto draw = pipeline("rect", "colour", test.blend);
    const Target frame = target(2, 2, false);
    render(
        frame,
        [&](RenderCommandEncoder& encoder) {
          encoder.setRenderPipelineState(draw);
          rectangle(encoder, wholeView, 0, source);
          encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
        },
        destination);
    expectPixel(pixel(pixels(*frame.color), 2, 0, 0), test.expected, test.name);
  }
}

TEST_F(GlTest, InlineDataReachesEverySlotAsItWasWhenEncoded) {
  const auto draw = pipeline("rect", "mixed");
  const Target frame = target(4, 2, false);
  render(frame, [&](RenderCommandEncoder& encoder) {
    encoder.setRenderPipelineState(draw);
    // Fragment slot 2 is set once and holds for both draws; element 1 is added.
    const float offsets[8] = {9, 9, 9, 9, 0.25f, 0, 0, 0};
    encoder.setFragmentBytes(offsets, sizeof offsets, 2);

    float scale[4] = {0.5f, 1, 1, 1};
    encoder.setFragmentBytes(scale, sizeof scale, 0);
    // Two instances on one rectangle: the second covers the first.
    const float colors[8] = {0, 0, 1, 1, 1, 0.5f, 0, 1};
    float rect[8] = {-1, -1, 0, 1, 0, 0, 0, 0};
    encoder.setVertexBytes(rect, sizeof rect, 0);
    encoder.setVertexBytes(colors, sizeof colors, 1);
    encoder.drawPrimitives(PrimitiveType::triangle, 0, 6, 2);

    // Changing the host arrays after the calls changes nothing already encoded.
    rect[0] = 0, rect[2] = 1;
    scale[0] = 1, scale[1] = 0;
    // Only the rectangle and the scale are sent again; the instance colours in vertex slot 1 carry
    // over from the first draw, as fragment slot 2 does.
    encoder.setVertexBytes(rect, sizeof rect, 0);
    encoder.setFragmentBytes(scale, sizeof scale, 0);
    encoder.drawPrimitives(PrimitiveType::triangle, 0, 6, 2);
    // Comes after the last draw but before the commands are submitted. If the array were read
    // late, the second rectangle would span the whole view and turn the left half red too.
    rect[0] = -1;
  });
  const auto bytes = pixels(*frame.color);
  expectPixel(pixel(bytes, 4, 0, 0), {0.75f, 0.5f, 0, 1}, "left: (1, 0.5, 0) × (0.5, 1) + 0.25");
  expectPixel(pixel(bytes, 4, 3, 1), {1, 0, 0, 1}, "right: (1, 0.5, 0) × (1, 0) + 0.25, clamped");
}

TEST_F(GlTest, IndexedDrawsReadIndicesAndVerticesAtByteOffsets) {
  // The left half as two triangles over four corners; the vertex buffer starts 20 bytes in (a
  // multiple of 4 but not of 16), the indices after junk that would be out of range.
  float vertexBytes[5 + 16] = {7, 7, 7, 7, 7, -1, -1, 0, 1, 0, -1, 0, 1, -1, 1, 0, 1, 0, 1, 0, 1};
  const auto vertices = device_->makeBuffer(vertexBytes, sizeof vertexBytes, "corners");
  // Both triangles share the edge between corners 1 and 2.
  const std::uint32_t corners[6] = {0, 1, 2, 2, 1, 3};

  struct Case {
    const char* name;
    IndexType type;
    std::size_t offset;
  };
  for (const Case& test :
       {Case{"32-bit at 16", IndexType::uint32, 16}, Case{"16-bit at 6", IndexType::uint16, 6}}) {
    // The junk fills four 32-bit indices (16 bytes) or three 16-bit ones (6 bytes), so the offset
    // counts bytes, not indices.
    std::vector<std::uint8_t> indexBytes(test.offset, 0xEE);
    for (std::uint32_t corner : corners) {
      const std::size_t size = test.type == IndexType::uint32 ? 4 : 2;
      // The low bytes come first, so copying only two of them gives the same corner number as a
      // 16-bit index.
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&corner);  // little-endian
      indexBytes.insert(indexBytes.end(), bytes, bytes + size);
    }
    const auto indices = device_->makeBuffer(indexBytes.data(), indexBytes.size(), "indices");
    const auto draw = pipeline("indexed", "colour");
    const Target frame = target(4, 2, false);
    const auto commandBuffer = render(frame, [&](RenderCommandEncoder& encoder) {
      encoder.setRenderPipelineState(draw);
      encoder.setVertexBytes(green.data(), 16, 1);
      encoder.setVertexBuffer(vertices, 20, 2);
      encoder.drawIndexedPrimitives(PrimitiveType::triangle, 6, test.type, indices, test.offset);
    });
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed) << test.name;
    const auto bytes = pixels(*frame.color);
    expectPixel(pixel(bytes, 4, 0, 0), green, test.name);
    expectPixel(pixel(bytes, 4, 1, 1), green, test.name);
    // The right half keeps the clear colour, opaque black, which shows that the corners were read
    // from the right place and the triangles stop at x 0.
    expectPixel(pixel(bytes, 4, 2, 0), {0, 0, 0, 1}, test.name);
    expectPixel(pixel(bytes, 4, 3, 1), {0, 0, 0, 1}, test.name);
  }
}

// The encoder's calls report nothing themselves: a refused call surfaces in the command buffer's
// status and error text once the frame is rendered. Each case breaks a single rule, and the whole
// message is compared, so a change of wording has to be made here too.
TEST_F(GlTest, BrokenEncoderCallsEndInAnErrorStatus) {
  const auto draw = pipeline("rect", "colour", {}, withDepth);
  // One 4-byte word over the limit: 4096 + 4 = 4100, the size named in the expected message.
  const std::vector<std::uint8_t> tooMuch(maxInlineBytes + 4);
  struct Case {
    bool depth;  // whether the target has a depth texture
    const char* error;
    Encode encode;
  };
  for (const Case& test : {
           Case{true, "setVertexBytes: 4100 bytes exceed the 4096-byte inline limit",
                [&](RenderCommandEncoder& encoder) {
                  encoder.setRenderPipelineState(draw);
                  encoder.setVertexBytes(tooMuch.data(), tooMuch.size(), 1);
                }},
           Case{false,
                "setRenderPipelineState: pipeline rect+colour is for depth depth32Float, "
                "the pass has none",
                [&](RenderCommandEncoder& encoder) { encoder.setRenderPipelineState(draw); }},
       }) {
    // Each case renders with its own target, whose depth texture matches the pipeline in the first
    // case and is absent in the second.
    const auto commandBuffer = render(target(2, 2, test.depth), test.encode);
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::error) << test.error;
    EXPECT_EQ(commandBuffer->error(), test.error);
  }
}

// Refusal here means a null encoder, unlike the broken calls above, which end in an error status.
TEST_F(GlTest, EncodersAreRefusedForTargetsThatCannotBeDrawnInto) {
  const TextureDescriptor sampled = texture(4, 4, textureUsageShaderRead, "sampled");
  const auto frame = target(4, 4);
  const auto small = target(2, 2);
  struct Case {
    const char* name;
    std::shared_ptr<Texture> color, depth;
  };
  // Each case has one fault: the depth texture in the first is a valid one, and in the last both
  // textures are usable but measure 4 × 4 and 2 × 2.
  for (const Case& test : {Case{"no colour texture", nullptr, frame.depth},
                           Case{"not a render target", device_->makeTexture(sampled), nullptr},
                           Case{"depth as colour", frame.depth, nullptr},
                           Case{"sizes differ", frame.color, small.depth}}) {
    RenderPassDescriptor pass;
    pass.color.texture = test.color;
    pass.depth.texture = test.depth;
    EXPECT_FALSE(queue_->makeCommandBuffer()->makeRenderCommandEncoder(pass)) << test.name;
  }
  // One open encoder at a time.
  RenderPassDescriptor pass;
  // Colour alone is enough, as depth is optional; what is refused below is therefore the second
  // encoder, not the pass.
  pass.color.texture = frame.color;
  const auto commandBuffer = queue_->makeCommandBuffer();
  const auto first = commandBuffer->makeRenderCommandEncoder(pass);
  ASSERT_TRUE(first);
  EXPECT_FALSE(commandBuffer->makeRenderCommandEncoder(pass));
  first->endEncoding();
  // The same pass and command buffer are accepted again once the first encoder has ended.
  EXPECT_TRUE(commandBuffer->makeRenderCommandEncoder(pass));
}

TEST_F(GlTest, TexturesOutsideTheLimitsAreNotMade) {
  EXPECT_FALSE(device_->makeTexture(texture(0, 4, textureUsageShaderRead, "empty")));
  // 1 << 20 is 1,048,576 texels wide. The height stays at 4, so it is the width that breaks the
  // limit.
  EXPECT_FALSE(device_->makeTexture(texture(1 << 20, 4, textureUsageShaderRead, "huge")));
  EXPECT_FALSE(device_->makeTexture(
      texture(4, 4, textureUsageShaderRead, "no format", PixelFormat::invalid)));
  // A length of zero is refused, while null data with a length, as in the next call, is a valid
  // request for a buffer without initial contents from the caller.
  EXPECT_FALSE(device_->makeBuffer(nullptr, 0, "empty"));
  const auto zeros = device_->makeBuffer(nullptr, 64, "zeros");
  ASSERT_TRUE(zeros);
  EXPECT_EQ(zeros->length(), 64u);
}

}  // namespace
}  // namespace ximo::gpu::testing
