// The drawing canvas that fills the tank window: an OpenGL widget that the renderer draws into.
// The renderer draws each frame into a drawable texture of the canvas's own size (the view's size
// in points times a density held to a pixel budget and the render scale) with its own depth
// texture; presenting the drawable scales it into the widget. Frames are paced by a timer at the
// preferred frame rate; a paused canvas draws only when asked. Pointer input becomes the tank's
// gestures: a click feeds at its horizontal fraction, a drag moves the window, a secondary click
// opens the settings.
#pragma once

#include <functional>
#include <memory>

#include <QOpenGLWidget>

#include "app/FramePacer.h"
#include "app/WindowDrag.h"
#include "gpu/Gpu.h"
#include "render/RenderView.h"

namespace ximo {

class TankCanvas : public QOpenGLWidget, public RenderView {
  Q_OBJECT

 public:
  // `device` is the renderer's; textures it makes are visible in this widget's context.
  TankCanvas(std::shared_ptr<gpu::Device> device, std::function<bool()> lowPowerMode,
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
  void draw() { update(); }

  // Recomputes the drawable size from the size, density, budget and render scale.
  void updateResolution();
  QSize drawableSize() const { return drawableSize_; }
  std::uint64_t framesDrawn() const { return framesDrawn_; }

  // RenderView
  std::optional<gpu::RenderPassDescriptor> currentRenderPassDescriptor() override;
  std::shared_ptr<gpu::Drawable> currentDrawable() override;
  std::weak_ptr<ScalableCanvas> tankCanvas() override;

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  class Scalable;
  class CanvasDrawable;
  bool ensureTextures();

  std::shared_ptr<gpu::Device> device_;
  std::function<bool()> lowPowerMode_;
  std::shared_ptr<Scalable> scalable_;  // what the renderer's cost check holds weakly
  FramePacer pacer_;
  double renderScale_ = 1.0;
  bool paused_ = true;  // drawing starts once the delegate's playback rule says so
  QSize drawableSize_{2, 2};
  std::shared_ptr<gpu::Texture> colour_, depth_;
  WindowDrag drag_;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace ximo
