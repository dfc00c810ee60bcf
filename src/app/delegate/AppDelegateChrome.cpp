// When the chrome shows, when the canvas draws, and at what frame rate.
#include "app/delegate/AppDelegate.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "app/chrome/WindowDrag.h"
#include "app/rules/ChromeRule.h"
#include "app/rules/FrameRate.h"
#include "render/TankRenderer.h"

namespace ximo {

void AppDelegate::updateChrome() {
  if (!window_) return;
  // The chrome stays while the popup of its menu button is open.
  if (menus_->popupMenu().isVisible()) return;
  const QPoint pointer = QCursor::pos();
  // The whole window counts, the resize grips along its edges included.
  const bool frontmost =
      QApplication::topLevelAt(pointer) == window_.get() && window_->underMouse();
  const bool inside = pointerOverTank(pointer, QRectF(window_->frameGeometry()), frontmost);
  if (inside == chromeVisible_) return;
  chromeVisible_ = inside;
  const ChromeLook look = chromeLook(inside);
  if (tankButtons_.view()) tankButtons_.view()->setHidden(look.stripHidden);
  titlebar_->title()->setVisible(look.titleVisible);
  titlebar_->menuPlate()->setHidden(look.stripHidden);
  titlebar_->windowLights()->setOpacity(look.windowLightOpacity);
}

void AppDelegate::refreshPlayback() {
  if (!canvas_) return;
  const bool occluded = window_->isOccluded();
  const bool shouldPause = store_.paused() || occluded;
  if (shouldPause != canvas_->isPaused()) {
    renderer_->resetClock();
    canvas_->setPaused(shouldPause);
  }
  if (canvas_->isPaused() && !occluded) canvas_->draw();
}

int AppDelegate::frameRate(const QScreen* screen) const {
  const bool lowPower = powerMonitor_ && powerMonitor_->isLowPowerModeEnabled();
  return ximo::frameRate(screen ? std::optional(screen->refreshRate()) : std::nullopt, lowPower);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A drag on the tank handed its move to the window manager: the panel follows it frame by
  // frame while the button is held.
  if (type == WindowDrag::systemMoveStarted() && watched == window_.get()) {
    panelFollower_->systemMoveStarted();
    return false;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove) return false;
  // Every pointer event reaches its window first; the widgets' copies are not counted again.
  auto* eventWindow = qobject_cast<QWindow*>(watched);
  if (!eventWindow) return false;
  if (type == QEvent::MouseButtonPress) {
    const auto button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return false;
  }
  const bool onTank = window_ && eventWindow == window_->windowHandle();
  if (chromeNeedsCheck(onTank, chromeVisible_)) updateChrome();
  return false;
}

}  // namespace ximo
