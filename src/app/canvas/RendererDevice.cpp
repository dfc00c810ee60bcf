// The renderer's GL context, its offscreen surface, the GPU device made on them and its presenters.
#include "app/canvas/RendererDevice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "gpu/gl/GlBackend.h"
#include "render/TankError.h"

namespace ximo {

RendererDevice::RendererDevice() {
  context_ = std::make_unique<QOpenGLContext>();
  // Sharing and format take effect only in create(), so both are set before it.
  context_->setShareContext(QOpenGLContext::globalShareContext());
  context_->setFormat(QSurfaceFormat::defaultFormat());
  if (!QOpenGLContext::globalShareContext() || !context_->create())
    throw TankError(tankMessage::noGpu);
  // The created context may differ from the requested format, so the actual one is checked. The
  // pair compares major before minor: 4.2 is refused, 4.3 and 4.6 pass.
  const QSurfaceFormat format = context_->format();
  if (format.profile() != QSurfaceFormat::CoreProfile || format.version() < qMakePair(4, 3)) {
    throw TankError(tankMessage::noGpu);
  }
  surface_ = std::make_unique<QOffscreenSurface>();
  surface_->setFormat(format);
  surface_->create();
  if (!context_->makeCurrent(surface_.get())) throw TankError(tankMessage::noGpu);
  // The callback looks up the current context each time it is called, not the one current now.
  device_ = gpu::gl::makeDeviceForCurrentContext(
      [] { return static_cast<const void*>(QOpenGLContext::currentContext()); });
  if (!device_) throw TankError(tankMessage::noGpu);
}

RendererDevice::~RendererDevice() {
  // The context must be current while the device is released, so GL objects freed with it are
  // deleted in the right place. Other holders of the shared pointer can keep the device alive
  // beyond this.
  if (!device_) return;
  makeCurrent();
  device_.reset();
  context_->doneCurrent();
}

void RendererDevice::makeCurrent() {
  context_->makeCurrent(surface_.get());
}

std::shared_ptr<gpu::Presenter> RendererDevice::makePresenter(Presentation presentation) const {
  return presentation == Presentation::glWidget ? gpu::gl::makeFramebufferPresenter(device_)
                                                : gpu::gl::makeReadBackPresenter(device_);
}

}  // namespace ximo
