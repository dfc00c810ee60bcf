// The tank canvas: drawable textures, presenting, pacing and pointer gestures.
#include "app/TankCanvas.h"

#include <QMouseEvent>
#include <QOpenGLContext>

#include "app/DrawableSize.h"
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

// The frame's picture; presenting scales it into the widget's framebuffer.
class TankCanvas::CanvasDrawable : public gpu::Drawable {
 public:
  // Holding the texture by shared pointer keeps this frame's picture alive even if ensureTextures
  // replaces the canvas's pair after a resize.
  CanvasDrawable(TankCanvas& canvas, std::shared_ptr<gpu::Texture> texture)
      : canvas_(canvas), texture_(std::move(texture)) {}
  std::shared_ptr<gpu::Texture> texture() override { return texture_; }
  void present() override {
    // The widget's size is in logical pixels but its framebuffer is in device pixels: 800 × 600 at
    // a ratio of 1.5 is filled as 1200 × 900, whatever size the texture has.
    const qreal ratio = canvas_.devicePixelRatioF();
    gpu::gl::blitToFramebuffer(*texture_, canvas_.defaultFramebufferObject(),
                               qRound(canvas_.width() * ratio), qRound(canvas_.height() * ratio));
    ++canvas_.framesDrawn_;
  }

 private:
  TankCanvas& canvas_;
  std::shared_ptr<gpu::Texture> texture_;
};

// The pacer never draws by itself: it requests an update, Qt then calls paintGL, and the delegate
// asks back for the pass and the drawable. The pacer is not started here, so frames begin with
// setPaused(false) or a single draw().
TankCanvas::TankCanvas(std::shared_ptr<gpu::Device> device, std::function<bool()> lowPowerMode,
                       QWidget* parent)
    : QOpenGLWidget(parent),
      device_(std::move(device)),
      lowPowerMode_(std::move(lowPowerMode)),
      scalable_(std::make_shared<Scalable>(*this)),
      pacer_([this] { update(); }) {
  setMouseTracking(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
}

TankCanvas::~TankCanvas() {
  // Dropped first, so that the weak pointer handed out by tankCanvas() expires before the members
  // its target reads are torn down.
  scalable_.reset();
  makeCurrent();  // the textures are deleted in a context that shares them
  colour_.reset();
  depth_.reset();
  doneCurrent();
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

// Without a target the last size stays, which is 2 × 2 until the first one is found. A missing
// low-power callback counts as false. The callback is asked only here, so a change of power mode
// takes effect at the next call. The textures follow later, in ensureTextures.
void TankCanvas::updateResolution() {
  const auto target = ximo::drawableSize(QSizeF(size()), devicePixelRatioF(), renderScale_,
                                         lowPowerMode_ && lowPowerMode_());
  if (target && *target != drawableSize_) drawableSize_ = *target;
}

// Keeps the texture pair while its size matches drawableSize_, else makes both anew. Testing the
// colour texture alone is enough because the two are made and dropped together.
bool TankCanvas::ensureTextures() {
  if (colour_ && colour_->width() == drawableSize_.width() &&
      colour_->height() == drawableSize_.height()) {
    return true;
  }
  gpu::TextureDescriptor descriptor{
      .format = gpu::PixelFormat::bgra8Unorm,
      .width = drawableSize_.width(),
      .height = drawableSize_.height(),
      .usage = gpu::textureUsageRenderTarget | gpu::textureUsageShaderRead,
      .storage = gpu::StorageMode::private_,
      .label = "canvas drawable"};
  colour_ = device_->makeTexture(descriptor);
  descriptor.format = gpu::PixelFormat::depth32Float;
  descriptor.usage = gpu::textureUsageRenderTarget;
  descriptor.label = "canvas depth";
  depth_ = device_->makeTexture(descriptor);
  // If either texture fails, both go, so the next call tries again instead of accepting a colour
  // texture that has no depth.
  if (!colour_ || !depth_) colour_.reset(), depth_.reset();
  return colour_ != nullptr;
}

// Shares ensureTextures with currentDrawable, so within a frame either may be called first and
// both refer to the same colour texture, as long as the size does not change in between. Colour is
// stored because present() reads it after the pass; depth serves only the pass itself and may be
// discarded.
std::optional<gpu::RenderPassDescriptor> TankCanvas::currentRenderPassDescriptor() {
  if (!ensureTextures()) return std::nullopt;
  return gpu::RenderPassDescriptor{
      .color = {.texture = colour_,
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
  if (!ensureTextures()) return nullptr;
  return std::make_shared<CanvasDrawable>(*this, colour_);
}

void TankCanvas::initializeGL() {
  updateResolution();
}

void TankCanvas::paintGL() {
  if (delegate) delegate(*this);
}

void TankCanvas::resizeEvent(QResizeEvent* event) {
  QOpenGLWidget::resizeEvent(event);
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
  // A move event carries no single button, so the set of held buttons is tested instead.
  if (event->buttons() & Qt::LeftButton) {
    drag_.move(window(), event->scenePosition(), event->globalPosition().toPoint());
  }
}

void TankCanvas::mouseReleaseEvent(QMouseEvent* event) {
  // The button is tested first, so letting go of another button during a left drag does not end
  // the gesture.
  if (event->button() != Qt::LeftButton || !drag_.release()) return;
  // Position and width are both in logical pixels, so the screen's density does not affect the
  // fraction.
  if (dropFood) dropFood(feedFraction(event->position().x(), width()));
}

}  // namespace ximo
