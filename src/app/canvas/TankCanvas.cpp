// The tank canvas: drawable textures, the two ways of presenting, pacing and pointer gestures.
#include "app/canvas/TankCanvas.h"

#include <algorithm>

#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QThread>

#include "app/canvas/BilinearScale.h"
#include "app/rules/DrawableSize.h"
#include "gpu/gl/GlBackend.h"

namespace ximo {

// The canvas as the renderer's cost check sees it; it dies with the canvas.
class TankCanvas::Scalable : public ScalableCanvas {
 public:
  explicit Scalable(TankCanvas& canvas) : canvas_(canvas) {}
  int preferredFramesPerSecond() const override { return canvas_.preferredFramesPerSecond(); }
  double renderScale() const override { return canvas_.renderScale(); }
  void setRenderScale(double scale) override { canvas_.setRenderScale(scale); }

 private:
  TankCanvas& canvas_;
};

// The frame's picture; presenting hands it to the canvas.
class TankCanvas::CanvasDrawable : public gpu::Drawable {
 public:
  CanvasDrawable(TankCanvas& canvas, std::shared_ptr<gpu::Texture> texture, bool direct)
      : canvas_(canvas), texture_(std::move(texture)), direct_(direct) {}
  std::shared_ptr<gpu::Texture> texture() override { return texture_; }
  void present() override { canvas_.present(*texture_, direct_); }

 private:
  TankCanvas& canvas_;
  std::shared_ptr<gpu::Texture> texture_;
  bool direct_;  // drawn straight into the GL widget's framebuffer
};

// The GL widget that fills the canvas on a GPU; pointer input passes through to the canvas.
class TankCanvas::GlSurface : public QOpenGLWidget {
 public:
  explicit GlSurface(TankCanvas& canvas) : QOpenGLWidget(&canvas), canvas_(canvas) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
  }

 protected:
  void paintGL() override { canvas_.renderFrame(defaultFramebufferObject()); }

 private:
  TankCanvas& canvas_;
};

TankCanvas::TankCanvas(std::shared_ptr<gpu::Device> device, std::function<void()> makeDeviceCurrent,
                       std::function<bool()> lowPowerMode, Presentation presentation,
                       QWidget* parent)
    : QWidget(parent),
      device_(std::move(device)),
      makeDeviceCurrent_(std::move(makeDeviceCurrent)),
      lowPowerMode_(std::move(lowPowerMode)),
      scalable_(std::make_shared<Scalable>(*this)),
      pacer_([this] { draw(); }),
      presentation_(presentation) {
  // The calling thread scales a band too: four bands take a 1400 × 700 frame's scaling from
  // about 7 ms to about 3 ms, and on two cores there is one band per core.
  scalingPool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
  setMouseTracking(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  if (presentation_ == Presentation::glWidget) {
    surface_ = new GlSurface(*this);
  } else {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is the tank's
  }
}

TankCanvas::~TankCanvas() {
  scalable_.reset();
  // The textures are deleted in a context that shares them.
  if (surface_) {
    surface_->makeCurrent();
  } else if (makeDeviceCurrent_) {
    makeDeviceCurrent_();
  }
  frame_.reset();
  colour_.reset();
  depth_.reset();
  if (surface_) surface_->doneCurrent();
}

void TankCanvas::setRenderScale(double scale) {
  renderScale_ = scale;
  updateResolution();
}

void TankCanvas::setPreferredFramesPerSecond(int framesPerSecond) {
  pacer_.setFramesPerSecond(framesPerSecond);
}

void TankCanvas::setPaused(bool paused) {
  paused_ = paused;
  if (paused) {
    pacer_.stop();
  } else {
    pacer_.start();
  }
}

void TankCanvas::draw() {
  if (surface_) {
    surface_->update();
  } else {
    frameRequested_ = true;
    update();
  }
}

void TankCanvas::updateResolution() {
  const auto target = ximo::drawableSize(QSizeF(size()), devicePixelRatioF(), renderScale_,
                                         lowPowerMode_ && lowPowerMode_());
  if (target && *target != drawableSize_) drawableSize_ = *target;
}

QSize TankCanvas::framebufferPixels() const {
  const qreal ratio = devicePixelRatioF();
  return {qRound(width() * ratio), qRound(height() * ratio)};
}

void TankCanvas::renderFrame(unsigned framebuffer) {
  framebuffer_ = framebuffer;
  frame_.reset();  // the pass and the drawable of this frame are made afresh
  if (delegate) delegate(*this);
  frame_.reset();
}

bool TankCanvas::prepareFrame() {
  if (frame_) return true;
  const auto make = [this](gpu::PixelFormat format, std::uint32_t usage, gpu::StorageMode storage,
                           const char* label) {
    return device_->makeTexture({.format = format,
                                 .width = drawableSize_.width(),
                                 .height = drawableSize_.height(),
                                 .usage = usage,
                                 .storage = storage,
                                 .label = label});
  };
  if (!depth_ || depth_->width() != drawableSize_.width() ||
      depth_->height() != drawableSize_.height()) {
    depth_ = make(gpu::PixelFormat::depth32Float, gpu::textureUsageRenderTarget,
                  gpu::StorageMode::private_, "canvas depth");
    if (!depth_) return false;
  }
  // At full size a GL widget's frame is drawn straight into its framebuffer: no copy of the
  // picture, and no drawable texture is kept.
  std::shared_ptr<gpu::Texture> target;
  if (surface_ && drawableSize_ == framebufferPixels()) {
    target = gpu::gl::framebufferTexture(*depth_, framebuffer_, drawableSize_.width(),
                                         drawableSize_.height());
  }
  const bool direct = target != nullptr;
  if (direct) {
    colour_.reset();
  } else {
    if (!colour_ || colour_->width() != drawableSize_.width() ||
        colour_->height() != drawableSize_.height()) {
      // A picture read back must be readable by the processor.
      colour_ = make(
          gpu::PixelFormat::bgra8Unorm, gpu::textureUsageRenderTarget | gpu::textureUsageShaderRead,
          surface_ ? gpu::StorageMode::private_ : gpu::StorageMode::shared, "canvas drawable");
      if (!colour_) return false;
    }
    target = colour_;
  }
  frame_ = std::make_shared<CanvasDrawable>(*this, std::move(target), direct);
  return true;
}

void TankCanvas::present(const gpu::Texture& picture, bool direct) {
  if (surface_) {
    if (!direct) {
      const QSize pixels = framebufferPixels();
      gpu::gl::blitToFramebuffer(picture, framebuffer_, pixels.width(), pixels.height());
    }
  } else {
    if (picture_.size() != QSize(picture.width(), picture.height())) {
      picture_ = QImage(picture.width(), picture.height(), QImage::Format_RGB32);
    }
    // Rows top to bottom, bytes blue, green, red, alpha: the image's own layout.
    picture.getBytes(picture_.bits(), static_cast<std::size_t>(picture_.bytesPerLine()), 0, 0,
                     picture.width(), picture.height());
    const QSize pixels = framebufferPixels();
    if (picture_.size() == pixels) {
      scaled_ = QImage();
    } else {
      if (scaled_.size() != pixels) scaled_ = QImage(pixels, QImage::Format_RGB32);
      scaleBilinear(picture_, scaled_, &scalingPool_);
    }
  }
  ++framesDrawn_;
}

std::optional<gpu::RenderPassDescriptor> TankCanvas::currentRenderPassDescriptor() {
  if (!prepareFrame()) return std::nullopt;
  return gpu::RenderPassDescriptor{
      .color = {.texture = frame_->texture(),
                .load = gpu::LoadAction::clear,
                .store = gpu::StoreAction::store,
                .clearColor = {0.01, 0.04, 0.04, 1}},
      .depth = {.texture = depth_,
                .load = gpu::LoadAction::clear,
                .store = gpu::StoreAction::dontCare,
                .clearDepth = 1.0},
  };
}

std::weak_ptr<ScalableCanvas> TankCanvas::tankCanvas() {
  return scalable_;
}

std::shared_ptr<gpu::Drawable> TankCanvas::currentDrawable() {
  if (!prepareFrame()) return nullptr;
  return frame_;
}

void TankCanvas::paintEvent(QPaintEvent*) {
  if (surface_) return;
  if (frameRequested_ && makeDeviceCurrent_) {
    frameRequested_ = false;
    makeDeviceCurrent_();
    renderFrame(0);
  }
  QPainter painter(this);
  QImage& shown = scaled_.isNull() ? picture_ : scaled_;
  if (shown.isNull()) {
    painter.fillRect(rect(), QColor::fromRgbF(0.01f, 0.04f, 0.04f));
    return;
  }
  if (shown.size() == framebufferPixels()) {
    shown.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), shown);
  } else {
    // The canvas was resized since the last frame was drawn.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), shown);
  }
}

void TankCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (surface_) surface_->setGeometry(rect());
  updateResolution();
}

void TankCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (openSettings) openSettings();
  } else if (event->button() == Qt::LeftButton) {
    drag_.press(event->scenePosition());
  }
}

void TankCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    drag_.move(window(), event->scenePosition(), event->globalPosition().toPoint());
  }
}

void TankCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !drag_.release()) return;
  if (dropFood) dropFood(feedFraction(event->position().x(), width()));
}

}  // namespace ximo
