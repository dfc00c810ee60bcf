// A mode's tank: its renderer and canvas, wired and sized.
#include "app/modes/TankScene.h"

#include "app/rules/Presentation.h"
#include "render/TankRenderer.h"

namespace ximo {

// Ties a renderer to a child canvas that fills the widget: the canvas draws through its delegate
// into the renderer, and setDrawing() pauses or resumes it. The canvas's callbacks hold the
// renderer's raw pointer, so the canvas must not outlive it.
TankScene::TankScene(ModeTank& tank, bool feedsOnClick, QWidget* parent)
    : QWidget(parent), tank_(tank) {
  const std::shared_ptr<gpu::Device>& device = tank.device().device();
  renderer_ = std::make_unique<TankRenderer>(device, tank.store());
  const Presentation presentation = presentationFor(device->name());
  canvas_ = new TankCanvas(
      tank.device().makePresenter(presentation), [&tank] { tank.device().makeCurrent(); },
      [&tank] { return tank.power().isLowPowerModeEnabled(); }, presentation, this);
  canvas_->delegate = [renderer = renderer_.get()](RenderView& view) { renderer->draw(view); };
  canvas_->setPreferredFramesPerSecond(ModeTank::framesPerSecond);
  if (feedsOnClick) {
    canvas_->dropFood = [renderer = renderer_.get()](float x) { renderer->simulation().feed(x); };
  }
  canvas_->setGeometry(rect());
}

TankScene::~TankScene() {
  // Deleted here, before renderer_, rather than left to QWidget's later child cleanup.
  delete canvas_;
  tank_.device().makeCurrent();
  renderer_.reset();
}

void TankScene::setDrawing(bool drawing) {
  // A repeated true must not reset the clock of a running scene.
  if (drawing == this->drawing()) return;
  renderer_->resetClock();
  canvas_->setPaused(!drawing);
}

void TankScene::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  canvas_->setGeometry(rect());
}

}  // namespace ximo
