// Frame pacing: the clamped time step, the frame clock, and the cost check that tunes the canvas's
// render scale from a frame's GPU time.
#include <gtest/gtest.h>

#include "RenderTestKit.h"

namespace ximo::testing {
namespace {

TEST(Pacing, TimeStepIsClampedAndStartsAtZero) {
  RendererKit kit;
  AquariumSimulation& simulation = kit.renderer().simulation();
  struct Step {
    double advance;
    double expected;
  };
  const Step steps[] = {{5, 0}, {0.016, 0.016}, {3, 0.08}, {-1, 0}, {0.5, 0.08}, {0.001, 0.001}};
  bool first = true;
  for (const Step& step : steps) {
    const double before = simulation.elapsed();
    kit.view.draw(kit.renderer(), step.advance);
    // The first frame has no previous one: its step is 0 whatever the clock says.
    EXPECT_NEAR(simulation.elapsed() - before, first ? 0 : step.expected, 1e-7) << step.advance;
    first = false;
  }
}

TEST(Pacing, PausedFramesAreDrawnWithoutTime) {
  RendererKit kit;
  AquariumSimulation& simulation = kit.renderer().simulation();
  kit.view.draw(kit.renderer());
  kit.store.setPaused(true);
  const double before = simulation.elapsed();
  kit.view.draw(kit.renderer(), 0.05);
  EXPECT_EQ(simulation.elapsed(), before);
  EXPECT_EQ(kit.view.drawable->presented, 2);
  kit.store.setPaused(false);
  kit.view.draw(kit.renderer(), 0.02);  // the clock moved on while paused: 0.02, not 0.07
  EXPECT_NEAR(simulation.elapsed() - before, 0.02, 1e-7);
}

TEST(Pacing, SkippedFramesLeaveTheClockAlone) {
  RendererKit kit;
  AquariumSimulation& simulation = kit.renderer().simulation();
  kit.view.draw(kit.renderer());
  kit.view.hasPass = false;
  kit.view.draw(kit.renderer(), 0.03);
  kit.view.hasPass = true;
  kit.device->failNext(gpu::recording::Failure::commandBuffer);
  kit.view.draw(kit.renderer(), 0.02);
  EXPECT_EQ(simulation.elapsed(), 0);
  EXPECT_EQ(kit.view.drawable->presented, 1);
  kit.view.draw(kit.renderer(), 0.01);  // 0.06 s since the last drawn frame
  EXPECT_NEAR(simulation.elapsed(), 0.06, 1e-7);
}

TEST(Pacing, ResetClockStartsAfresh) {
  RendererKit kit;
  AquariumSimulation& simulation = kit.renderer().simulation();
  kit.view.draw(kit.renderer());
  kit.renderer().resetClock();
  kit.view.draw(kit.renderer(), 0.05);
  EXPECT_EQ(simulation.elapsed(), 0);
}

TEST(CostCheck, ScaleRule) {
  struct Case {
    double scale, gpuMilliseconds, expected;
  };
  const double budget = 1.0 / 60;
  const Case cases[] = {{1.0, 15, 0.9},   {0.9, 7, 0.95},  {0.9, 10, 0.9},  {0.75, 20, 0.7},
                        {0.98, 1, 1.0},   {0.7, 16, 0.7},  {1.0, 2, 1.0},   {0.8, 14.7, 0.7},
                        {0.8, 14.6, 0.8}, {0.8, 7.6, 0.8}, {0.8, 7.4, 0.85}};
  for (const Case& c : cases) {
    EXPECT_NEAR(adjustedRenderScale(c.scale, c.gpuMilliseconds / 1000, budget), c.expected, 1e-12)
        << c.scale << " " << c.gpuMilliseconds;
  }
  EXPECT_NEAR(adjustedRenderScale(1.0, 0.9, 1.0), 0.9, 1e-12);  // preferred rate 0: budget 1 s
}

TEST(CostCheck, EveryTwoSecondsThroughTheCompletionHandler) {
  RendererKit kit;
  kit.device->setGpuTimes(10.000, 10.015);  // 15 ms at a 60 Hz budget: too slow
  kit.view.draw(kit.renderer());
  EXPECT_NEAR(kit.view.canvas->scale, 0.9, 1e-12);
  kit.view.draw(kit.renderer(), 1.75);  // no check before two seconds have passed
  EXPECT_EQ(kit.view.canvas->scaleWrites, 1);
  kit.device->setGpuTimes(10.000, 10.007);  // 7 ms: fast enough
  kit.view.draw(kit.renderer(), 0.25);
  EXPECT_NEAR(kit.view.canvas->scale, 0.95, 1e-12);
  kit.device->setGpuTimes(10.000, 10.010);  // 10 ms: leave it
  kit.view.draw(kit.renderer(), 2.0);
  EXPECT_EQ(kit.view.canvas->scaleWrites, 2);

  kit.view.canvas->framesPerSecond = 0;  // budget 1 s: 10 ms is fast enough
  kit.view.draw(kit.renderer(), 2.0);
  EXPECT_NEAR(kit.view.canvas->scale, 1.0, 1e-12);
}

TEST(CostCheck, OnlyTheTankCanvasAndNoPositiveTime) {
  RendererKit kit;
  kit.view.isTankCanvas = false;
  kit.device->setGpuTimes(0, 1);
  kit.view.draw(kit.renderer());
  EXPECT_EQ(kit.view.canvas->scaleWrites, 0);
  kit.view.isTankCanvas = true;  // the check was not used up: it happens on this frame
  kit.device->setGpuTimes(5, 5);
  kit.view.draw(kit.renderer(), 0.01);
  EXPECT_EQ(kit.view.canvas->scaleWrites, 0);
  kit.device->setGpuTimes(5, 6);
  kit.view.draw(kit.renderer(), 2.0);
  EXPECT_NEAR(kit.view.canvas->scale, 0.9, 1e-12);
}

TEST(CostCheck, CanvasGoneBeforeTheMeasurement) {
  RendererKit kit;
  kit.device->setCompletion(gpu::recording::Completion::onPoll);
  kit.device->setGpuTimes(0, 1);
  kit.view.draw(kit.renderer());
  kit.view.canvas.reset();
  EXPECT_EQ(kit.device->pollCompleted(), 1);  // the handler finds no canvas and does nothing
}

}  // namespace
}  // namespace ximo::testing
