// The tank canvas: the frame's targets from the presenter, the GL widget or the painted picture,
// pacing and pointer gestures.
#include "app/canvas/TankCanvas.h"

#include <algorithm>

#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QThread>

#include "app/canvas/BilinearScale.h"
#include "app/rules/DrawableSize.h"

namespace ximo {

namespace {

// The water's colour where nothing is drawn yet: the pass's clear and the canvas before a frame.
constexpr gpu::ClearColor emptyWater{0.01, 0.04, 0.04, 1};

}  // namespace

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

// The presenter's drawable, counted as drawn once presented.
class TankCanvas::CanvasDrawable : public gpu::Drawable {
 public:
  CanvasDrawable(TankCanvas& canvas, std::shared_ptr<gpu::Drawable> drawable)
      : canvas_(canvas), drawable_(std::move(drawable)) {}
  std::shared_ptr<gpu::Texture> texture() override { return drawable_->texture(); }
  void present() override {
    drawable_->present();
    ++canvas_.framesDrawn_;
  }

 private:
  TankCanvas& canvas_;
  std::shared_ptr<gpu::Drawable> drawable_;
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

TankCanvas::TankCanvas(std::shared_ptr<gpu::Presenter> presenter,
                       std::function<void()> makeDeviceCurrent, std::function<bool()> lowPowerMode,
                       Presentation presentation, QWidget* parent)
    : QWidget(parent),
      presenter_(std::move(presenter)),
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
  frame_ = {};
  presenter_.reset();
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
    // The last frame drawn is shown, not the one before it.
    if (!surface_ && makeDeviceCurrent_) {
      makeDeviceCurrent_();
      presenter_->settle();
      takePicture();
      update();
    }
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
  if (target) drawableSize_ = *target;
}

QSize TankCanvas::framebufferPixels() const {
  const qreal ratio = devicePixelRatioF();
  return {qRound(width() * ratio), qRound(height() * ratio)};
}

void TankCanvas::renderFrame(unsigned framebuffer) {
  framebuffer_ = framebuffer;
  frame_ = {};  // the pass and the drawable of this frame are made afresh
  if (delegate) delegate(*this);
  frame_ = {};
  if (surface_) return;
  // A frame drawn on its own is shown at once; frames that follow each other a frame late.
  if (paused_) presenter_->settle();
  takePicture();
}

bool TankCanvas::prepareFrame() {
  if (frame_.drawable) return true;
  const QSize pixels = framebufferPixels();
  frame_ = presenter_->nextFrame(
      drawableSize_.width(), drawableSize_.height(),
      {.width = pixels.width(), .height = pixels.height(), .name = framebuffer_});
  if (!frame_.drawable || !frame_.depth) {
    frame_ = {};
    return false;
  }
  frame_.drawable = std::make_shared<CanvasDrawable>(*this, std::move(frame_.drawable));
  return true;
}

void TankCanvas::takePicture() {
  const gpu::Picture picture = presenter_->picture();
  if (!picture.bytes) return;
  // Rows top to bottom, bytes blue, green, red, alpha: the image's own layout.
  picture_ = QImage(picture.bytes, picture.width, picture.height,
                    static_cast<qsizetype>(picture.bytesPerRow), QImage::Format_RGB32);
  const QSize pixels = framebufferPixels();
  if (picture_.size() == pixels) {
    scaled_ = QImage();
  } else {
    if (scaled_.size() != pixels) scaled_ = QImage(pixels, QImage::Format_RGB32);
    scaleBilinear(picture_, scaled_, &scalingPool_);
  }
}

std::optional<gpu::RenderPassDescriptor> TankCanvas::currentRenderPassDescriptor() {
  if (!prepareFrame()) return std::nullopt;
  return gpu::RenderPassDescriptor{
      .color = {.texture = frame_.drawable->texture(),
                .load = gpu::LoadAction::clear,
                .store = gpu::StoreAction::store,
                .clearColor = emptyWater},
      .depth = {.texture = frame_.depth,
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
  return frame_.drawable;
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
    painter.fillRect(rect(), QColor::fromRgbF(static_cast<float>(emptyWater.red),
                                              static_cast<float>(emptyWater.green),
                                              static_cast<float>(emptyWater.blue)));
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
