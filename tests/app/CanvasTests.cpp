// The tank canvas on a real display, in both ways of presenting: a frame drawn through the view it
// offers reaches the screen at full size and at a smaller render scale, a paused canvas draws one
// frame when asked, and a hidden one draws none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "app/canvas/TankCanvas.h"
#include "app/delegate/ApplicationSetup.h"
#include "gpu/gl/GlBackend.h"

namespace ximo {
namespace {

class CanvasTest : public testing::TestWithParam<Presentation> {
 protected:
  void SetUp() override {
    context_.setShareContext(QOpenGLContext::globalShareContext());
    context_.setFormat(QSurfaceFormat::defaultFormat());
    surface_.setFormat(QSurfaceFormat::defaultFormat());
    surface_.create();
    ASSERT_TRUE(context_.create() && context_.makeCurrent(&surface_));
    device_ = gpu::gl::makeDeviceForCurrentContext(
        [] { return static_cast<const void*>(QOpenGLContext::currentContext()); });
    ASSERT_TRUE(device_);
    queue_ = device_->makeCommandQueue();
    canvas_ = std::make_unique<TankCanvas>(
        GetParam() == Presentation::glWidget ? gpu::gl::makeFramebufferPresenter(device_)
                                             : gpu::gl::makeReadBackPresenter(device_),
        [this] { context_.makeCurrent(&surface_); }, [] { return false; }, GetParam());
    // Each frame is the pass's clear alone, in a colour of the test's choosing.
    canvas_->delegate = [this](RenderView& view) {
      auto pass = view.currentRenderPassDescriptor();
      auto drawable = view.currentDrawable();
      if (!pass || !drawable) return;
      pass->color.clearColor = colour_;
      auto commandBuffer = queue_->makeCommandBuffer();
      commandBuffer->makeRenderCommandEncoder(*pass)->endEncoding();
      commandBuffer->presentDrawable(drawable);
      commandBuffer->commit();
      ++drawn_;
    };
    canvas_->resize(400, 200);
    canvas_->show();
    waitFor([this] { return canvas_->isVisible(); });
  }
  void TearDown() override {
    canvas_.reset();
    context_.makeCurrent(&surface_);
    queue_.reset();
    device_.reset();
  }

  static void waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // Draws a frame and answers the colour in the middle of what the canvas shows (grabbing a GL
  // widget may draw one more).
  QColor drawOnce() {
    const int before = drawn_;
    canvas_->draw();
    waitFor([&] { return drawn_ > before && canvas_->framesDrawn() > 0; });
    return canvas_->grab().toImage().pixelColor(200, 100);
  }

  QOpenGLContext context_;
  QOffscreenSurface surface_;
  std::shared_ptr<gpu::Device> device_;
  std::shared_ptr<gpu::CommandQueue> queue_;
  std::unique_ptr<TankCanvas> canvas_;
  gpu::ClearColor colour_{1, 0, 0, 1};
  int drawn_ = 0;
};

TEST_P(CanvasTest, FramesReachTheScreenAtFullSizeAndScaledDown) {
  for (const double scale : {1.0, 0.7}) {
    SCOPED_TRACE(scale);
    canvas_->setRenderScale(scale);
    colour_ = scale == 1.0 ? gpu::ClearColor{1, 0, 0, 1} : gpu::ClearColor{0, 0, 1, 1};
    const QColor shown = drawOnce();
    EXPECT_EQ(shown.red(), scale == 1.0 ? 255 : 0);
    EXPECT_EQ(shown.green(), 0);
    EXPECT_EQ(shown.blue(), scale == 1.0 ? 0 : 255);
  }
}

TEST_P(CanvasTest, APausedCanvasDrawsWhenAskedAndAHiddenOneNever) {
  canvas_->setPaused(true);
  QApplication::processEvents();
  const int before = drawn_;
  canvas_->draw();
  waitFor([&] { return drawn_ > before; });
  for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(drawn_, before + 1);

  canvas_->hide();
  canvas_->draw();
  for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(drawn_, before + 1);
}

INSTANTIATE_TEST_SUITE_P(BothPresentations, CanvasTest,
                         testing::Values(Presentation::glWidget, Presentation::readBack),
                         [](const auto& info) {
                           return info.param == Presentation::glWidget ? "glWidget" : "readBack";
                         });

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (the build does it) needs no application, and so loads no display or GL.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  ximo::prepareApplication();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
