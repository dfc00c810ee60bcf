// GPU times of committed command buffers: read from timestamp queries without waiting, handed to
// the completion handlers on the calling thread, positive and in commit order, and covering the
// presenting of the frame.
#include <chrono>

#include "GlTestSupport.h"
#include "gpu/gl/Gl.h"

namespace ximo::gpu::testing {
namespace {

struct Times {
  double start = 0, end = 0;
  int calls = 0;
};

class GlTimingTest : public GlTest {
 protected:
  // Commits one frame of a few large rectangles; the handler records its times.
  std::shared_ptr<CommandBuffer> commitFrame(Times& times) {
    if (!draw_) {
      draw_ = pipeline("rect", "colour");
      frame_ = target(512, 512);
    }
    auto commandBuffer = queue_->makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.color = clearing(frame_.color, {0, 0, 0, 1});
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    encoder->setRenderPipelineState(draw_);
    for (int i = 0; i < 8; ++i) {
      rectangle(*encoder, {-1, -1, 1, 1}, 0, {0.1f * static_cast<float>(i), 0, 0, 1});
      encoder->drawPrimitives(PrimitiveType::triangle, 0, 6);
    }
    encoder->endEncoding();
    commandBuffer->addCompletedHandler([&times](CommandBuffer& done) {
      times.start = done.gpuStartTime();
      times.end = done.gpuEndTime();
      ++times.calls;
    });
    commandBuffer->commit();
    return commandBuffer;
  }

  std::shared_ptr<RenderPipelineState> draw_;
  Target frame_;
};

// A drawable that notes the GL clock (the timestamps' own) when it is presented.
struct NotingDrawable : Drawable {
  std::shared_ptr<Texture> picture;
  int presented = 0;
  double presentedAt = 0;  // seconds
  std::shared_ptr<Texture> texture() override { return picture; }
  void present() override {
    GLint64 now = 0;
    glGetInteger64v(GL_TIMESTAMP, &now);
    presentedAt = static_cast<double>(now) * 1e-9;
    ++presented;
  }
};

TEST_F(GlTimingTest, HandlersGetPositiveTimesInCommitOrder) {
  std::vector<Times> times(3);
  std::vector<std::shared_ptr<CommandBuffer>> committed;
  for (auto& each : times) committed.push_back(commitFrame(each));
  committed.back()->waitUntilCompleted();

  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(times[i].calls, 1) << i;
    EXPECT_GT(times[i].start, 0) << i;
    EXPECT_GT(times[i].end, times[i].start) << i;
    EXPECT_EQ(committed[i]->status(), CommandBuffer::Status::completed) << i;
    EXPECT_EQ(committed[i]->gpuEndTime(), times[i].end) << i;
    if (i > 0) {
      EXPECT_GE(times[i].start, times[i - 1].end) << i;
    }
  }
}

TEST_F(GlTimingTest, TheFramesTimeIncludesPresentingIt) {
  Times times;
  auto commandBuffer = queue_->makeCommandBuffer();
  const Target target = this->target(64, 64);
  RenderPassDescriptor pass;
  pass.color = clearing(target.color, {0, 0, 0, 1});
  commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
  auto drawable = std::make_shared<NotingDrawable>();
  drawable->picture = target.color;
  commandBuffer->presentDrawable(drawable);
  commandBuffer->addCompletedHandler([&times](CommandBuffer& done) {
    times.start = done.gpuStartTime();
    times.end = done.gpuEndTime();
    ++times.calls;
  });
  commandBuffer->commit();
  commandBuffer->waitUntilCompleted();
  ASSERT_EQ(times.calls, 1);
  EXPECT_EQ(drawable->presented, 1);
  // The end is stamped after the presenting, by the same clock.
  EXPECT_GE(times.end, drawable->presentedAt);
  EXPECT_GT(drawable->presentedAt, 0);
}

TEST_F(GlTimingTest, LaterCommandBuffersCompleteEarlierOnesWithoutWaiting) {
  Times times;
  commitFrame(times);  // the caller keeps no reference: the device does until it completes
  EXPECT_EQ(times.calls, 0) << "the handler never runs inside commit";
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (times.calls == 0 && std::chrono::steady_clock::now() < giveUp) {
    queue_->makeCommandBuffer();
  }
  EXPECT_EQ(times.calls, 1);
  EXPECT_GT(times.end, times.start);
}

TEST_F(GlTimingTest, AHandlerAddedAfterCompletionRunsAtOnce) {
  Times first, late;
  const auto commandBuffer = commitFrame(first);
  commandBuffer->waitUntilCompleted();
  commandBuffer->addCompletedHandler([&late](CommandBuffer& done) {
    late.start = done.gpuStartTime();
    ++late.calls;
  });
  EXPECT_EQ(late.calls, 1);
  EXPECT_EQ(late.start, first.start);
}

}  // namespace
}  // namespace ximo::gpu::testing
