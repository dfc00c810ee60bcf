// The GL backend's presenters: read back one frame late (and at once when settled), across a size
// change, rows top down; into a framebuffer, drawn straight into its texture at its size and
// blitted below it.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "GlTestSupport.h"
#include "gpu/Presenter.h"

namespace ximo::gpu::testing {
namespace {

class GlPresenterTest : public GlTest {
 protected:
  // One frame of the presenter at width × height, cleared to `colour` and presented.
  void present(Presenter& presenter, int width, int height, ClearColor colour,
               PresentSurface surface = {}) {
    const FrameTargets frame = presenter.nextFrame(width, height, surface);
    ASSERT_TRUE(frame.drawable && frame.depth);
    EXPECT_EQ(frame.depth->width(), width);
    EXPECT_EQ(frame.depth->height(), height);
    auto commandBuffer = queue_->makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.color = clearing(frame.drawable->texture(), colour);
    pass.depth.texture = frame.depth;
    const auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    // The bottom half white, so that the rows' order shows.
    encoder->setRenderPipelineState(pipeline("rect", "colour", {}, withDepth));
    rectangle(*encoder, {-1, -1, 1, 0}, 0, {1, 1, 1, 1});
    encoder->drawPrimitives(PrimitiveType::triangle, 0, 6);
    encoder->endEncoding();
    commandBuffer->presentDrawable(frame.drawable);
    commandBuffer->commit();
  }
  // The first pixel of the picture read back as BGRA, or -1s when there is none; the last row's
  // first pixel must be white.
  static std::array<int, 4> firstPixel(const Picture& picture) {
    if (!picture.bytes) return {-1, -1, -1, -1};
    const unsigned char* bottom =
        picture.bytes + picture.bytesPerRow * static_cast<std::size_t>(picture.height - 1);
    EXPECT_EQ((std::array<int, 4>{bottom[0], bottom[1], bottom[2], bottom[3]}),
              (std::array<int, 4>{255, 255, 255, 255}))
        << "the bottom row";
    return {picture.bytes[0], picture.bytes[1], picture.bytes[2], picture.bytes[3]};
  }
};

TEST_F(GlPresenterTest, ReadsBackOneFrameLateAndAtOnceWhenSettled) {
  const auto presenter = gl::makeReadBackPresenter(device_);
  present(*presenter, 4, 2, {1, 0, 0, 1});
  present(*presenter, 4, 2, {0, 1, 0, 1});
  EXPECT_EQ(firstPixel(presenter->picture()), (std::array<int, 4>{0, 0, 255, 255})) << "red";
  presenter->settle();
  EXPECT_EQ(firstPixel(presenter->picture()), (std::array<int, 4>{0, 255, 0, 255})) << "green";

  // A new size: the frame before it is still shown at its own size until this one is read.
  present(*presenter, 6, 3, {0, 0, 1, 1});
  presenter->settle();
  const Picture picture = presenter->picture();
  EXPECT_EQ(picture.width, 6);
  EXPECT_EQ(picture.height, 3);
  EXPECT_EQ(picture.bytesPerRow, 24u);
  EXPECT_EQ(firstPixel(picture), (std::array<int, 4>{255, 0, 0, 255})) << "blue";
}

TEST_F(GlPresenterTest, IntoAFramebufferStraightAtItsSizeAndBlittedBelowIt) {
  GLuint attached = 0, framebuffer = 0;
  glGenTextures(1, &attached);
  glBindTexture(GL_TEXTURE_2D, attached);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 4, 2);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, attached, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const PresentSurface surface{.width = 4, .height = 2, .name = framebuffer};
  const auto presenter = gl::makeFramebufferPresenter(device_);

  struct Case {
    int width, height;
    ClearColor colour;
    std::array<std::uint8_t, 4> expected;  // BGRA
  };
  for (const Case& c :
       {Case{4, 2, {1, 0, 0, 1}, {0, 0, 255, 255}}, Case{2, 2, {0, 0, 1, 1}, {255, 0, 0, 255}}}) {
    SCOPED_TRACE(c.width);
    if (c.width == surface.width) {
      const FrameTargets frame = presenter->nextFrame(c.width, c.height, surface);
      ASSERT_TRUE(frame.drawable);
      EXPECT_EQ(frame.drawable->texture()->width(), 4) << "the framebuffer's own texture";
    }
    present(*presenter, c.width, c.height, c.colour, surface);
    glFinish();
    std::uint8_t shown[2][4][4];
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 4, 2, GL_BGRA, GL_UNSIGNED_BYTE, shown);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown[1][3][i], c.expected[i]);
    EXPECT_FALSE(presenter->picture().bytes);
  }
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &attached);
}

}  // namespace
}  // namespace ximo::gpu::testing
