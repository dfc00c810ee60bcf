// The drawing canvas that fills the tank window; the renderer draws into it. Each frame is drawn
// at the canvas's drawable size (the view's size in points times a density held to a pixel
// budget and the render scale) into the targets of the GPU layer's presenter, and reaches the
// screen in one of two ways, chosen once for the device:
// - on a GPU, through a GL widget filling the canvas that Qt composites with the window; the
//   presenter draws into the widget's framebuffer;
// - on a software rasterizer, where Qt's GL composition of the window costs more than the frame
//   itself, the presenter reads the frame back (one frame late while frames follow each other) and
//   the canvas paints it like any widget, scaled to its pixels when it was drawn smaller.
// Frames are paced by a timer at the preferred frame rate; a paused canvas draws only when asked.
// Pointer input becomes the tank's gestures: a click feeds at its horizontal fraction, a drag
// moves the window, a secondary click opens the settings.
#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include "app/canvas/FramePacer.h"
#include "app/chrome/WindowDrag.h"
#include "app/rules/Presentation.h"
#include "gpu/Gpu.h"
#include "gpu/Presenter.h"
#include "render/RenderView.h"

namespace ximo {

class TankCanvas : public QWidget, public RenderView {
  Q_OBJECT

 public:
  // `presenter` is on the renderer's device: a framebuffer presenter for Presentation::glWidget,
  // a read-back one for Presentation::readBack. `makeDeviceCurrent` makes the device's context
  // current (frames read back are drawn there; GL widget frames in the widget's context, which
  // shares its objects). `presentation` is presentationFor(the device's name) in the program.
  TankCanvas(std::shared_ptr<gpu::Presenter> presenter, std::function<void()> makeDeviceCurrent,
             std::function<bool()> lowPowerMode, Presentation presentation,
             QWidget* parent = nullptr);
  ~TankCanvas() override;

  // Draws a frame into the view (the renderer's draw).
  std::function<void(RenderView&)> delegate;
  // Called on a secondary-button press.
  std::function<void()> openSettings;
  // Called with the horizontal fraction of a click.
  std::function<void(float)> dropFood;

  double renderScale() const { return renderScale_; }
  // Every assignment recomputes the drawable size.
  void setRenderScale(double scale);
  int preferredFramesPerSecond() const { return pacer_.framesPerSecond(); }
  void setPreferredFramesPerSecond(int framesPerSecond);
  // A paused canvas stops its frame timer; draw() still shows one frame.
  bool isPaused() const { return paused_; }
  void setPaused(bool paused);
  void draw();

  // Recomputes the drawable size from the size, density, budget and render scale.
  void updateResolution();
  QSize drawableSize() const { return drawableSize_; }
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  Presentation presentation() const { return presentation_; }

  // RenderView
  std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() override;
  std::shared_ptr<gpu::Drawable> currentDrawable() override;
  std::weak_ptr<ScalableCanvas> tankCanvas() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  class Scalable;
  class CanvasDrawable;
  class GlSurface;
  QSize framebufferPixels() const;
  // Draws one frame; `framebuffer` is the GL widget's, or 0 when the frame is read back.
  void renderFrame(unsigned framebuffer);
  // Takes this frame's targets from the presenter once per frame.
  bool prepareFrame();
  // Shows the presenter's newest picture read back, scaled to the canvas's pixels.
  void takePicture();

  std::shared_ptr<gpu::Presenter> presenter_;
  std::function<void()> makeDeviceCurrent_;
  std::function<bool()> lowPowerMode_;
  std::shared_ptr<Scalable> scalable_;  // what the renderer's cost check holds weakly
  FramePacer pacer_;
  Presentation presentation_;
  GlSurface* surface_ = nullptr;  // the GL widget, a child; none when frames are read back
  double renderScale_ = 1.0;
  bool paused_ = true;  // drawing starts once the delegate's playback rule says so
  bool frameRequested_ = false;
  QSize drawableSize_{2, 2};
  unsigned framebuffer_ = 0;  // the GL widget's framebuffer while a frame is drawn into it
  gpu::FrameTargets frame_;   // this frame's, while it is drawn
  QImage picture_;            // the last frame read back, over the presenter's bytes
  QImage scaled_;             // picture_ scaled to the canvas's pixels when it was drawn smaller
  QThreadPool scalingPool_;
  WindowDrag drag_;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace ximo
