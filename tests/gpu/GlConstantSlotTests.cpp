// Constant slots on the headless GL device: inline bytes, buffers at offset 0 and at offsets that
// are multiples of 4 but not of the uniform-buffer alignment, the last element of a full 16 KB
// slot, and a slot no call has set.
#include <optional>
#include <vector>

#include "GlTestSupport.h"

namespace ximo::gpu::testing {
namespace {

using Floats = std::vector<float>;
constexpr std::size_t elementFloats = 4;

// The left half of the view as two triangles of clip positions.
const Floats leftHalf = {-1, -1, 0, 1, 0, -1, 0, 1, -1, 1, 0, 1,
                         -1, 1,  0, 1, 0, -1, 0, 1, 0,  1, 0, 1};

// `floats` after `offset` bytes of junk.
Floats at(std::size_t offset, const Floats& floats) {
  Floats result(offset / 4, 7.0f);
  result.insert(result.end(), floats.begin(), floats.end());
  return result;
}

// How one slot is set: inline, from a buffer at an offset, or not at all.
struct Source {
  enum Kind { bytes, buffer, none } kind;
  std::size_t offset;
  Floats floats;  // from the slot's start
};

// `count` grey elements with green at `element`.
Floats greyWithGreenAt(std::size_t count, std::size_t element) {
  Floats result(count * elementFloats, 0.5f);
  for (std::size_t lane = 0; lane < elementFloats; ++lane) {
    result[element * elementFloats + lane] = lane == 1 || lane == 3 ? 1.0f : 0.0f;
  }
  return result;
}

TEST_F(GlTest, ConstantSlotsReadInlineBytesAndBuffersAtAnyWordOffset) {
  const std::size_t fullSlot = 16384 / (4 * elementFloats);  // elements in 16 KB
  struct Case {
    const char* name;
    Source colours;
    std::uint32_t colourElement;
    Source positions;
    std::uint32_t firstPosition;
    std::array<int, 4> expected;  // BGRA of the left half
  };
  const Case cases[] = {
      {"inline colours, positions at 0",
       {Source::bytes, 0, greyWithGreenAt(2, 1)},
       1,
       {Source::buffer, 0, leftHalf},
       0,
       {0, 255, 0, 255}},
      {"positions at 20",
       {Source::bytes, 0, greyWithGreenAt(1, 0)},
       0,
       {Source::buffer, 20, leftHalf},
       0,
       {0, 255, 0, 255}},
      {"positions inline from element 2",
       {Source::bytes, 0, greyWithGreenAt(3, 2)},
       2,
       {Source::bytes, 0, at(32, leftHalf)},
       2,
       {0, 255, 0, 255}},
      {"last element of a full slot at 0",
       {Source::buffer, 0, greyWithGreenAt(fullSlot, 1023)},
       1023,
       {Source::buffer, 0, leftHalf},
       0,
       {0, 255, 0, 255}},
      {"colours at 20, element 3",
       {Source::buffer, 20, greyWithGreenAt(4, 3)},
       3,
       {Source::buffer, 4, leftHalf},
       0,
       {0, 255, 0, 255}},
      {"colour slot never set",
       {Source::none, 0, {}},
       0,
       {Source::buffer, 0, leftHalf},
       0,
       {0, 0, 0, 0}},
  };

  const auto draw = pipeline("constant", "colour");
  ASSERT_TRUE(draw);
  for (const Case& test : cases) {
    const auto set = [&](RenderCommandEncoder& encoder, const Source& source, int slot) {
      if (source.kind == Source::bytes) {
        encoder.setVertexBytes(source.floats.data(), source.floats.size() * sizeof(float), slot);
      } else if (source.kind == Source::buffer) {
        const Floats bytes = at(source.offset, source.floats);
        encoder.setVertexBuffer(
            device_->makeBuffer(bytes.data(), bytes.size() * sizeof(float), test.name),
            source.offset, slot);
      }
    };
    const Target frame = target(4, 2, false);
    const auto commandBuffer = render(frame, [&](RenderCommandEncoder& encoder) {
      encoder.setRenderPipelineState(draw);
      const std::uint32_t words[2] = {test.colourElement, test.firstPosition};
      encoder.setVertexBytes(words, sizeof words, 0);
      set(encoder, test.colours, 1);
      set(encoder, test.positions, 2);
      encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
    });
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed) << test.name;
    const auto bytes = pixels(*frame.color);
    EXPECT_EQ(pixel(bytes, 4, 0, 0), test.expected) << test.name;
    EXPECT_EQ(pixel(bytes, 4, 1, 1), test.expected) << test.name;
    EXPECT_EQ(pixel(bytes, 4, 3, 0), (std::array<int, 4>{0, 0, 0, 255})) << test.name;
  }
}

}  // namespace
}  // namespace ximo::gpu::testing
