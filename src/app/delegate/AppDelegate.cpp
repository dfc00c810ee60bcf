// The application delegate's lifetime and its launch sequence, step by step; each step lives
// with its subject: AppDelegateLaunch (building the window and wiring it), AppDelegateCommands,
// AppDelegateSizing (settings, sizing and the window's notifications), AppDelegateChrome (chrome,
// playback and frame rate).
#include "app/delegate/AppDelegate.h"

#include <QApplication>

#include "render/TankRenderer.h"
#include "settings/SettingsPanel.h"

namespace ximo {

AppDelegate::AppDelegate() {
  frameSaveTimer_.setSingleShot(true);
  frameSaveTimer_.setInterval(500);
  connect(&frameSaveTimer_, &QTimer::timeout, this, &AppDelegate::saveFrame);
  outsideResizeTimer_.setSingleShot(true);
  outsideResizeTimer_.setInterval(resizeSettleMs);
  connect(&outsideResizeTimer_, &QTimer::timeout, this, &AppDelegate::windowDidEndOutsideResize);
}

AppDelegate::~AppDelegate() {
  if (pointerMonitor_) qApp->removeEventFilter(this);
  store_.changed = nullptr;
  store_.resizeWindow = nullptr;
  fullScreen_.reset();
  panelFollower_.reset();
  window_.reset();  // the canvas frees its textures in its own context
  if (rendererDevice_) rendererDevice_->makeCurrent();
  renderer_.reset();
  device_.reset();
  rendererDevice_.reset();
}

std::function<void()> AppDelegate::weakly(void (AppDelegate::*method)()) {
  return [self = QPointer<AppDelegate>(this), method] {
    if (self) (self.data()->*method)();
  };
}

void AppDelegate::start() {
  makeDevice();
  renderer_ = std::make_unique<TankRenderer>(device_, store_);
  setupMenu();
  makeWindow();
  makeCanvas();
  installTitlebar();
  installPointerMonitor();
  connectStore();
  applyStoredSettings();
  showTank();
  observeWindowAndPower();
  startHoverTimer();
}

}  // namespace ximo
