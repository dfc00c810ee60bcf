// The recording backend: the log of a frame, the copied inline bytes, the failure hooks, the
// completion modes with chosen GPU times, and the encoder rules it shares with the GL backend.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "PipelineOf.h"
#include "TemporaryFolder.h"
#include "gpu/recording/RecordingDevice.h"

namespace ximo::gpu::recording {
namespace {

// Drives the recording device through the same interface as the GL backend and checks what it
// logged, without drawing anything. The fixture writes these two stub shaders to a file, from
// which fin makes a pipeline, while pass makes the matching colour and depth targets. Tests encode
// and commit with these, then compare the device's log, the buffer's status and the handler calls.
// The log belongs to the device and grows through a test, so a test that looks at positions in it
// has to clear it or count from its end.
const char* const shaders =
    "#pragma function fishVertex vertex\nvoid main() {}\n"
    "#pragma function fishFragment fragment\nvoid main() {}\n";

using ximo::testing::pipelineOf;

// The format is left at the descriptor's default, which the format errors expected further down
// report as bgra8Unorm.
TextureDescriptor textureOf(int width, int height, std::uint32_t usage, const std::string& label) {
  TextureDescriptor descriptor;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.usage = usage;
  descriptor.label = label;
  return descriptor;
}

// The test framework builds a new fixture for each test, so log lines, armed failures and the
// completion mode do not carry over. The queue is declared after the device and is therefore
// destroyed before it.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file has to exist before fin or a test asks the device for the library.
    directory_.write("Water.glsl", shaders);
    queue_ = device_.makeCommandQueue();
  }

  // A pipeline of the shader library's fish for passes with the formats given (by default, the
  // test pass's).
  std::shared_ptr<RenderPipelineState> fin(AttachmentFormats formats = {
                                               .depth = PixelFormat::depth32Float}) {
    const auto library = device_.makeLibrary(directory_ / "Water.glsl");
    // The label is fixed, which is why logs and error messages speak of "fin" whichever formats
    // were asked for.
    return device_.makeRenderPipelineState(pipelineOf("fin", library->makeFunction("fishVertex"),
                                                      library->makeFunction("fishFragment"),
                                                      formats));
  }

  RenderPassDescriptor pass() {
    TextureDescriptor texture = textureOf(8, 4, textureUsageRenderTarget, "canvas");
    RenderPassDescriptor descriptor;
    descriptor.color.texture = device_.makeTexture(texture);
    descriptor.color.load = LoadAction::clear;
    descriptor.color.clearColor = {0.01, 0.04, 0.04, 1};
    // The descriptor is reused after the colour texture has been made from it. Size and usage stay
    // the same, so both attachments are 8 × 4, and only format and label change.
    texture.format = PixelFormat::depth32Float;
    texture.label = "canvas depth";
    descriptor.depth.texture = device_.makeTexture(texture);
    // The clear depth is not set, so the logged clearDepth=1 is the descriptor's default.
    descriptor.depth.load = LoadAction::clear;
    return descriptor;
  }

  RecordingDevice device_;
  std::shared_ptr<CommandQueue> queue_;
  const ximo::testing::TemporaryFolder directory_{"recording"};
};

// Has no texture and only counts how often it is presented, which is enough to show when the
// command buffer does it.
class CountingDrawable final : public Drawable {
 public:
  std::shared_ptr<Texture> texture() override { return nullptr; }
  void present() override { ++presented; }
  int presented = 0;
};

TEST_F(RecordingTest, AFrameIsOneLinePerCall) {
  const auto pipeline = fin();
  const auto depth = device_.makeDepthStencilState(
      {.compare = CompareFunction::less, .depthWriteEnabled = true, .label = "depth"});
  // No data is passed for the buffers, since the log shows only their labels and how they are
  // used.
  const auto vertices = device_.makeBuffer(nullptr, 13920, "tetra shell vertices");
  const auto indices = device_.makeBuffer(nullptr, 9408, "tetra shell indices");
  const auto texture = device_.makeTexture(textureOf(2, 1, textureUsageShaderRead, "tetra.png"));
  const auto drawable = std::make_shared<CountingDrawable>();

  const auto commandBuffer = queue_->makeCommandBuffer();
  const auto encoder = commandBuffer->makeRenderCommandEncoder(pass());
  const float uniforms[16] = {};
  encoder->setVertexBytes(uniforms, sizeof uniforms, 0);
  encoder->setRenderPipelineState(pipeline);
  encoder->setFragmentTexture(texture, 0);
  encoder->setDepthStencilState(depth);
  encoder->setVertexBuffer(vertices, 0, 2);
  // 4704 indices of two bytes take 9408 bytes, exactly the length of the index buffer, so this
  // draw lies right at the allowed limit.
  encoder->drawIndexedPrimitives(PrimitiveType::triangle, 4704, IndexType::uint16, indices, 0, 10);
  // Passing null here and to the texture slot below is a valid way to unbind; both are logged as
  // "none" and not as errors.
  encoder->setDepthStencilState(nullptr);
  encoder->setFragmentTexture(nullptr, 0);
  encoder->drawPrimitives(PrimitiveType::triangle, 0, 6, 3);
  encoder->endEncoding();
  commandBuffer->presentDrawable(drawable);
  // Handing over the drawable only schedules it; it is presented during commit, and exactly once.
  EXPECT_EQ(drawable->presented, 0);
  commandBuffer->commit();
  EXPECT_EQ(drawable->presented, 1);

  const std::vector<std::string> expected = {
      "renderPass color=canvas load=clear clearColor=0.01,0.04,0.04,1 depth=canvas depth "
      "load=clear clearDepth=1",
      "setVertexBytes slot=0 bytes=64",
      "setPipeline fin",
      "setFragmentTexture slot=0 texture=tetra.png",
      "setDepthStencil depth",
      "setVertexBuffer slot=2 buffer=tetra shell vertices offset=0",
      "drawIndexed count=4704 type=u16 buffer=tetra shell indices offset=0 instances=10",
      "setDepthStencil none",
      "setFragmentTexture slot=0 texture=none",
      "drawPrimitives type=triangle start=0 count=6 instances=3",
      "endEncoding",
      "present",
      "commit",
  };
  // The whole log is compared, so this also shows that making the pipeline, buffers, textures and
  // depth state adds no lines.
  EXPECT_EQ(device_.log().lines(), expected);
  EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed);
}

TEST_F(RecordingTest, InlineCallsKeepTheBytesAsTheyWereWhenEncoded) {
  const auto encoder = queue_->makeCommandBuffer()->makeRenderCommandEncoder(pass());
  float field[384];
  for (int i = 0; i < 384; ++i) field[i] = static_cast<float>(i);
  encoder->setFragmentBytes(field, sizeof field, 1);
  // Changed after the call on purpose: had the log kept only the pointer, copied[5] would read -1
  // instead of 5.
  field[5] = -1;

  const Entry& entry = device_.log().entries().back();
  EXPECT_EQ(entry.line, "setFragmentBytes slot=1 bytes=1536");
  // Fatal, because the copy below reads all 384 × 4 = 1536 bytes from the entry.
  ASSERT_EQ(entry.bytes.size(), 1536u);
  float copied[384];
  std::memcpy(copied, entry.bytes.data(), sizeof copied);
  EXPECT_EQ(copied[5], 5.0f);
  EXPECT_EQ(copied[383], 383.0f);
}

TEST_F(RecordingTest, EachFailureHookFailsOneCallOfItsKind) {
  // Made once before any failure is armed, so its two textures cannot use up the texture failure.
  const auto descriptor = pass();
  struct Case {
    const char* name;
    Failure failure;
    std::function<bool()> call;  // true when the call made its object
  };
  const std::vector<Case> cases = {
      {"queue", Failure::commandQueue, [&] { return device_.makeCommandQueue() != nullptr; }},
      {"command buffer", Failure::commandBuffer,
       [&] { return queue_->makeCommandBuffer() != nullptr; }},
      {"encoder", Failure::renderCommandEncoder,
       [&] {
         // Only encoder creation is armed to fail in this case, so the command buffer, whose
         // pointer is used unchecked, is still made.
         return queue_->makeCommandBuffer()->makeRenderCommandEncoder(descriptor) != nullptr;
       }},
      {"buffer", Failure::buffer, [&] { return device_.makeBuffer(nullptr, 4, "b") != nullptr; }},
      {"texture", Failure::texture, [&] { return device_.makeTexture({}) != nullptr; }},
      {"depth state", Failure::depthStencilState,
       [&] { return device_.makeDepthStencilState({}) != nullptr; }},
  };
  for (const Case& test : cases) {
    // Without a count the very next call of this kind fails, and the hook is then used up. The six
    // calls below depend on running in exactly this order.
    device_.failNext(test.failure);
    EXPECT_FALSE(test.call()) << test.name;
    EXPECT_TRUE(test.call()) << test.name << ": only the next call fails";
    // The second argument is the number of calls let through first: with 2, the calls succeed,
    // succeed, fail and succeed again.
    device_.failNext(test.failure, 2);
    EXPECT_TRUE(test.call()) << test.name;
    EXPECT_TRUE(test.call()) << test.name;
    EXPECT_FALSE(test.call()) << test.name << ": the third call fails";
    EXPECT_TRUE(test.call()) << test.name;
  }
}

TEST_F(RecordingTest, CommandBuffersCompleteAtCommitOrWhenPolledWithTheChosenTimes) {
  // The times start at -1 so that a reported 0 can be told from a handler that never ran.
  struct Seen {
    double start = -1, end = -1;
    int calls = 0;
  };
  const auto commitWith = [&](Seen& seen) {
    auto commandBuffer = queue_->makeCommandBuffer();
    // The handler keeps a reference to the caller's Seen, which must outlive completion. When
    // completion is polled, that is long after this function has returned.
    commandBuffer->addCompletedHandler([&seen](CommandBuffer& done) {
      // The new value is put together before it is assigned, so the count is read from the old one
      // and a second run would show as 2.
      seen = {done.gpuStartTime(), done.gpuEndTime(), seen.calls + 1};
    });
    commandBuffer->commit();
    return commandBuffer;
  };

  Seen immediate;
  // In the default mode the handler runs within commit, and the times are 0 until some are chosen.
  commitWith(immediate);
  EXPECT_EQ(immediate.calls, 1);
  EXPECT_EQ(immediate.start, 0);
  EXPECT_EQ(immediate.end, 0);

  // From here on a commit leaves the buffer in the committed state until it is waited for or
  // polled.
  device_.setCompletion(Completion::onPoll);
  device_.setGpuTimes(10.0, 10.015);
  Seen polled, waited;
  const auto first = commitWith(polled);
  const auto second = commitWith(waited);
  EXPECT_EQ(polled.calls, 0);
  EXPECT_EQ(first->status(), CommandBuffer::Status::committed);
  // Waiting completes only this buffer, although the other was committed earlier. The GL timing
  // tests expect differently: there, waiting for the last buffer completes the earlier ones too.
  second->waitUntilCompleted();
  EXPECT_EQ(waited.calls, 1);
  EXPECT_EQ(polled.calls, 0);
  // The poll returns how many buffers it completed: one here, as the second is already done, and
  // none when asked again.
  EXPECT_EQ(device_.pollCompleted(), 1);
  EXPECT_EQ(polled.calls, 1);
  EXPECT_EQ(polled.start, 10.0);
  EXPECT_EQ(polled.end, 10.015);
  EXPECT_EQ(device_.pollCompleted(), 0);
}

TEST_F(RecordingTest, BrokenCallsAreLoggedAsErrorsAndFailTheCommandBuffer) {
  const auto pipeline = fin();
  const auto buffer = device_.makeBuffer(nullptr, 64, "mesh");
  // One byte more than the limit, which makes the 4097 in the first expected message.
  const std::vector<std::byte> tooMuch(maxInlineBytes + 1);
  struct Case {
    const char* expected;
    std::function<void(RenderCommandEncoder&)> call;
  };
  // Each call breaks one rule while keeping those that would be reported before it. Offset 68 is a
  // multiple of 4 and so fails only for lying past the 64-byte buffer. The pipeline made without a
  // colour format lacks depth as well, so the colour message shows that colour is compared first.
  const std::vector<Case> cases = {
      {"error setVertexBytes: 4097 bytes exceed the 4096-byte inline limit",
       [&](auto& e) { e.setVertexBytes(tooMuch.data(), tooMuch.size(), 1); }},
      {"error setFragmentBytes: slot 4 is not in 0…3",
       [&](auto& e) { e.setFragmentBytes("x", 1, 4); }},
      {"error setVertexBuffer: offset 6 is not a multiple of 4",
       [&](auto& e) { e.setVertexBuffer(buffer, 6, 1); }},
      {"error setVertexBuffer: offset 68 is past the buffer's end",
       [&](auto& e) { e.setVertexBuffer(buffer, 68, 1); }},
      {"error setFragmentTexture: slot 2 is not in 0…1",
       [&](auto& e) { e.setFragmentTexture(nullptr, 2); }},
      {"error drawPrimitives without a pipeline",
       [&](auto& e) { e.drawPrimitives(PrimitiveType::triangle, 0, 6); }},
      {"error drawIndexedPrimitives: 17 indices run past the end of the index buffer",
       [&](auto& e) {
         // A pipeline has to be set first, or the draw would be reported for lacking one. 17
         // indices of four bytes need 68 bytes and the buffer has 64, so 16 would still fit.
         e.setRenderPipelineState(pipeline);
         e.drawIndexedPrimitives(PrimitiveType::triangle, 17, IndexType::uint32, buffer, 0);
       }},
      {"error drawIndexedPrimitives: offset 3 is not a multiple of the index size",
       [&](auto& e) {
         // One two-byte index at offset 3 ends at byte 5, well inside the buffer, so only the
         // alignment is wrong.
         e.setRenderPipelineState(pipeline);
         e.drawIndexedPrimitives(PrimitiveType::triangle, 1, IndexType::uint16, buffer, 3);
       }},
      {"error setRenderPipelineState: pipeline fin is for depth none, the pass has depth32Float",
       [&](auto& e) { e.setRenderPipelineState(fin({})); }},
      {"error setRenderPipelineState: pipeline fin is for colour none, the pass has bgra8Unorm",
       [&](auto& e) { e.setRenderPipelineState(fin({.color = PixelFormat::invalid})); }},
      {"error setRenderPipelineState after endEncoding",
       [&](auto& e) {
         // Ending the encoding is itself logged, but before the error, so the error keeps its
         // place just ahead of the commit line.
         e.endEncoding();
         e.setRenderPipelineState(pipeline);
       }},
  };
  for (const Case& test : cases) {
    device_.log().clear();
    const auto commandBuffer = queue_->makeCommandBuffer();
    const auto encoder = commandBuffer->makeRenderCommandEncoder(pass());
    test.call(*encoder);
    commandBuffer->commit();
    // The last line is the commit and the one before it is the error, however many lines the setup
    // of the case wrote.
    EXPECT_EQ(device_.log().lines().at(device_.log().lines().size() - 2), test.expected);
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::error) << test.expected;
    // Dropping the first six characters removes "error " from the log line; the rest must be the
    // command buffer's own message.
    EXPECT_EQ(commandBuffer->error(), std::string(test.expected).substr(6));
  }
}

TEST_F(RecordingTest, LibrariesAndImagesFailAsOnTheGlBackend) {
  const auto library = device_.makeLibrary(directory_ / "Water.glsl");
  EXPECT_THROW(library->makeFunction("dropFragment"), Error);
  EXPECT_THROW(device_.makeLibrary(directory_ / "missing.glsl"), Error);
  EXPECT_THROW(
      device_.makeRenderPipelineState(pipelineOf("swapped", library->makeFunction("fishFragment"),
                                                 library->makeFunction("fishVertex"))),
      Error);

  const auto loader = device_.makeTextureLoader();
  EXPECT_THROW(loader->newTexture(directory_ / "reef.jpg", {}), Error);
  // The temporary stream is destroyed at the end of the statement, which writes out and closes the
  // file before the loader opens it. The PNG below relies on this too.
  std::ofstream(directory_ / "broken.png") << "not a picture";
  EXPECT_THROW(loader->newTexture(directory_ / "broken.png", {}), Error);
  // A PNG header of 3 × 2 is enough for the recording loader.
  const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,
                               0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 3,
                               0,    0,   0,   2,   8,    6,    0,    0,    0};
  // Binary mode keeps the bytes from being altered by newline translation on platforms that do it.
  std::ofstream(directory_ / "guppy.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png), sizeof png);
  const auto texture = loader->newTexture(directory_ / "guppy.png", {});
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
}

TEST_F(RecordingTest, BuffersKeepTheirContents) {
  const std::uint32_t words[3] = {1, 2, 3};
  const auto buffer = device_.makeBuffer(words, sizeof words, "crawl.bin");
  // The device returns the general buffer type, while the label and the stored bytes are read
  // through the recording one. The fatal check after it guards the uses of the pointer.
  const auto* recorded = dynamic_cast<const RecordingBuffer*>(buffer.get());
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->label(), "crawl.bin");
  // Three 32-bit words make 12 bytes.
  EXPECT_EQ(recorded->length(), 12u);
  EXPECT_EQ(std::memcmp(recorded->contents().data(), words, sizeof words), 0);
}

}  // namespace
}  // namespace ximo::gpu::recording
