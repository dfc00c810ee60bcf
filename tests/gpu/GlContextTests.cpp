// Devices on the GL context current in the caller (the window's case), presenting a texture in a
// framebuffer, and several headless devices in one process.
#include <EGL/egl.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "GlTestSupport.h"
#include "gpu/gl/GlBlit.h"

namespace ximo::gpu::testing {
namespace {

// Adopts the fixture's context instead of creating one: the fixture's device leaves its EGL
// context current on this thread, and the new device must find it there. Equal names show that
// both talk to the same driver.
TEST_F(GlTest, ADeviceOnTheCurrentContextDrawsThere) {
  // The headless device left its context current.
  const auto adopted = gl::makeDeviceForCurrentContext();
  ASSERT_TRUE(adopted);
  EXPECT_EQ(adopted->name(), device_->name());

  // The pass draws nothing, so the green comes from the clear alone, and the texture is read back
  // through the fixture's own helper.
  const auto color = adopted->makeTexture(texture(2, 2, textureUsageRenderTarget, "adopted"));
  const auto commandBuffer = adopted->makeCommandQueue()->makeCommandBuffer();
  RenderPassDescriptor pass;
  pass.color = clearing(color, {0, 1, 0, 1});
  commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
  commandBuffer->commit();
  commandBuffer->waitUntilCompleted();
  EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed);
  EXPECT_EQ(pixel(pixels(*color), 2, 1, 1), (std::array<int, 4>{0, 255, 0, 255}));
}

TEST_F(GlTest, NoDeviceWithoutACurrentContext) {
  // The display has to be fetched first: once the context is released, EGL reports no current
  // display either.
  const EGLDisplay display = eglGetCurrentDisplay();
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  EXPECT_FALSE(gl::makeDeviceForCurrentContext());
  // The headless device makes its context current again when it is used.
  const Target frame = target(1, 1, false);
  // The encode callback is empty, so the clear to red is the whole frame; in BGRA order red reads
  // back as 0, 0, 255, 255.
  render(frame, [](RenderCommandEncoder&) {}, {1, 0, 0, 1});
  EXPECT_EQ(pixel(pixels(*frame.color), 1, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
}

// Each device has to take the thread's context back before it works. The other device was made
// last, so the fixture's device already has to switch in the first round, and the second round
// repeats the change in both directions. The clear colours differ, red here and blue there, so
// work that lands in the wrong texture shows in a readback.
TEST_F(GlTest, TwoHeadlessDevicesTakeTurns) {
  const auto other = gl::systemDefaultDevice();
  ASSERT_TRUE(other);
  const auto otherColor = other->makeTexture(texture(1, 1, textureUsageRenderTarget, "other"));
  const Target frame = target(1, 1, false);
  for (int round = 0; round < 2; ++round) {
    render(frame, [](RenderCommandEncoder&) {}, {1, 0, 0, 1});
    const auto commandBuffer = other->makeCommandQueue()->makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.color = clearing(otherColor, {0, 0, 1, 1});
    commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(pixel(pixels(*frame.color), 1, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(pixels(*otherColor), 1, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  }
}

TEST_F(GlTest, BlittingScalesATextureIntoAFramebufferLinearly) {
  // Source 1 × 2: red over blue; destination 2 × 4, a framebuffer made here.
  const auto draw = pipeline("rect", "colour");
  const Target source = target(1, 2, false);
  render(source, [&](RenderCommandEncoder& encoder) {
    encoder.setRenderPipelineState(draw);
    // Clip y points up, so y 0…1 is the upper texel and the next rectangle, y -1…0, the lower one.
    rectangle(encoder, {-1, 0, 1, 1}, 0, {1, 0, 0, 1});
    encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
    rectangle(encoder, {-1, -1, 1, 0}, 0, {0, 0, 1, 1});
    encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
  });
  pixels(*source.color);  // leaves the device's context current

  // The texture binding found here is put back after the new texture has its storage, so the
  // device's context keeps the binding it had.
  GLint texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  GLuint attached = 0, framebuffer = 0;
  glGenTextures(1, &attached);
  glBindTexture(GL_TEXTURE_2D, attached);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 2, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, attached, 0);
  // Leaves framebuffer 0 bound, which is the binding the blit has to put back.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  gl::blitToFramebuffer(*source.color, framebuffer, 2, 4);
  // Starts at -1 so that a failed query cannot pass for binding 0.
  GLint bound = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0) << "the caller's binding is restored";

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  std::uint8_t rows[4][2][4];  // GL order: bottom row first
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 2, 4, GL_BGRA, GL_UNSIGNED_BYTE, rows);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &attached);

  // The indices are row, column and BGRA byte, so byte 2 is red and byte 0 blue. The top row's
  // centre, 3.5 / 4 × 2 = 1.75, lies beyond the upper texel's centre at 1.5, so clamping at the
  // edge leaves pure red.
  EXPECT_EQ(rows[3][0][2], 255) << "top row red";
  EXPECT_EQ(rows[3][0][0], 0);
  EXPECT_EQ(rows[0][1][0], 255) << "bottom row blue";
  // Rows 1 and 2 sit between the two source texels: a quarter of the way.
  EXPECT_NEAR(rows[2][0][2], 191, 2);
  // Row 2 has its centre at 2.5 / 4 × 2 = 1.25 in source texels, between blue at 0.5 and red at
  // 1.5: three quarters red (191) and one quarter blue (64). Row 1, at 0.75, mirrors it.
  EXPECT_NEAR(rows[2][0][0], 64, 2);
  EXPECT_NEAR(rows[1][0][0], 191, 2);
}

}  // namespace
}  // namespace ximo::gpu::testing
