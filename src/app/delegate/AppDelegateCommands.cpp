// The delegate's commands: what the menus, the titlebar, the window lights and the canvas send.
#include "app/delegate/AppDelegate.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include "app/chrome/WindowDragHandle.h"
#include "render/Resources.h"
#include "render/TankRenderer.h"
#include "settings/SettingsPanel.h"

namespace ximo {

// Carries out the user's commands by acting on the store, the simulation, the window or the
// settings panel. commands() bundles them as callbacks for the controls; those that need the
// delegate hold it weakly and do nothing once it is gone.
TankCommands AppDelegate::commands() {
  QPointer<AppDelegate> self(this);
  return {
      .feedCenter = weakly(&AppDelegate::feedCenter),
      .pause = weakly(&AppDelegate::pause),
      .swim = weakly(&AppDelegate::swim),
      .pin = weakly(&AppDelegate::pin),
      .settings = weakly(&AppDelegate::settings),
      .showTank = weakly(&AppDelegate::showTank),
      .toggleFullScreen = weakly(&AppDelegate::toggleTankFullScreen),
      .hide =
          [self] {
            if (self && self->window_) self->window_->showMinimized();
          },
      .quit = [] { QCoreApplication::quit(); },
      .close =
          [self] {
            if (self && self->window_) self->window_->close();
          },
  };
}

// Takes a horizontal position for the food; feeding a paused tank also ends the pause.
void AppDelegate::feed(float x) {
  renderer_->simulation().feed(x);
  if (store_.paused()) store_.setPaused(false);
}

void AppDelegate::feedCenter() {
  // The random number lies in [0, 1), so x falls between 0.32 and 0.68; a draw of 0.5 gives 0.5.
  feed(static_cast<float>(0.32 + 0.36 * QRandomGenerator::global()->generateDouble()));
}

void AppDelegate::pause() {
  store_.setPaused(!store_.paused());
}

void AppDelegate::swim() {
  store_.update([](Configuration& c) { c.swimmer = !c.swimmer; });
}

void AppDelegate::pin() {
  store_.update([](Configuration& c) { c.pinned = !c.pinned; });
}

void AppDelegate::showTank() {
  if (!window_) return;
  // Clears the minimized bit alone, so a maximized or full-screen state survives the return.
  if (window_->isMinimized())
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void AppDelegate::toggleTankFullScreen() {
  fullScreen_->toggle();
}

void AppDelegate::settings() {
  // The pointer turns null when the panel is destroyed, so the next call builds a new one; until
  // then the same panel is reused.
  if (!settingsPanel_) {
    QPointer<AppDelegate> self(this);
    auto widthEditingChanged = [self](bool editing) {
      if (self) self->panelFollower_->setEditingWidth(editing);
    };
    settingsPanel_ = new SettingsPanel(
        store_, widthEditingChanged, ResourceDirectory::application().directory(),
        {desktop_->stayOnTopUnavailable(), desktop_->allDesktopsUnavailable()}, window_.get());
    new WindowDragHandle(settingsPanel_->titlebar());
    panelFollower_->setPanel(settingsPanel_);
  }
  // Position and stay-on-top hint are renewed at every opening, before the panel is presented, for
  // a reused panel too.
  panelFollower_->place();
  setStaysOnTopHint(*settingsPanel_, floating_);
  settingsPanel_->present();
  updateChrome();
}

}  // namespace ximo
