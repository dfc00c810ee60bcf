// Applying the settings to the window, sizing it, and the window's notifications: resize, move,
// change of screen, end of a live resize, full screen.
#include "app/delegate/AppDelegate.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/rules/WindowGeometry.h"
#include "settings/SettingsPanel.h"

namespace ximo {

QScreen* AppDelegate::screen() const {
  QScreen* screen = window_ ? window_->screen() : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

void AppDelegate::applySettings() {
  tankButtons_.refresh(store_);
  if (!store_.isFullScreen()) {
    if (desktop_->allDesktopsUnavailable().isEmpty())
      applyAllDesktops(store_.config().showsOnAllDesktops.value_or(false));
    window_->desktop().setStaysOnTop(store_.config().pinned);
    floating_ = store_.config().pinned;
  }
  if (settingsPanel_) setStaysOnTopHint(*settingsPanel_, floating_);
  refreshPlayback();
}

void AppDelegate::applyAllDesktops(bool allDesktops) {
  // Only a window the window manager already manages (it has been shown on screen) can be moved
  // to all desktops; the occlusion handler applies the setting again when that happens.
  if (allDesktops == onAllDesktops_ || window_->isOccluded()) return;
  onAllDesktops_ = allDesktops;
  window_->desktop().showOnAllDesktops(allDesktops);
}

void AppDelegate::resizeTank(double width) {
  if (store_.isFullScreen() || !window_) return;
  const double applied = placeTank(width, QRectF(window_->geometry()));
  if (store_.config().windowWidth != applied) {
    store_.update([&](Configuration& c) { c.windowWidth = applied; });
  }
}

double AppDelegate::placeTank(double width, const QRectF& from) {
  const QRectF frame = resizedTankFrame(width, from, QRectF(window_->workArea()));
  // Exactly w × round(w / 2) on the rounded bottom edge: an odd width gives a half-point height,
  // and rounding y and the height apart would move the bottom edge a point on every such resize.
  const int left = qRound(frame.left()), bottom = qRound(frame.bottom());
  const int height = int(std::lround(frame.width() / 2));
  window_->setFrame(QRect(left, bottom - height, qRound(frame.right()) - left, height));
  updateSizeReadout();
  return frame.width();
}

void AppDelegate::updateSizeReadout() {
  if (!window_) return;
  store_.setScreenLimit(screenLimit(QSizeF(window_->workArea().size())));
  store_.setDisplayedWidth(window_->width());
}

void AppDelegate::windowDidResize() {
  updateSizeReadout();
  panelFollower_->follow();
  if (resizedFromOutside()) outsideResizeTimer_.start();
}

bool AppDelegate::resizedFromOutside() const {
  // Our grips, resizeTank() and full screen set their own shapes, and a maximized window keeps
  // the window manager's.
  if (window_->inLiveResize() || store_.isFullScreen() || window_->isMaximized()) return false;
  return !window_->sizeIsOwn();
}

void AppDelegate::windowDidEndOutsideResize() {
  const QSize size = window_->size();
  if (!resizedFromOutside()) {
    // The snap held a settling time: its width is remembered as after a live resize.
    if (snappedSize_ == size) {
      store_.update([&](Configuration& c) { c.windowWidth = size.width(); });
      refusedSize_.reset();
      refusals_ = 0;
    }
    snappedSize_.reset();
    return;
  }
  // Back again and again at the size the manager gave before a snap that never settled: it
  // forces that size (a tiling manager does), which is neither fought nor remembered.
  refusals_ = refusedSize_ == size ? refusals_ + 1 : 0;
  refusedSize_ = size;
  if (refusals_ >= maxRefusedSnaps) return;
  // By the width rule, at exactly w × round(w / 2). The manager's resize kept the frame's
  // top-left corner, and so does the snap: the rule alone keeps the bottom edge, which moved the
  // window a point or two at every resize.
  const QRect frame = window_->geometry();
  placeTank(frame.width(), QRectF(frame.topLeft(), QSizeF(frame.width(), frame.width() / 2.0)));
  snappedSize_ = window_->size();
  outsideResizeTimer_.start();
}

void AppDelegate::windowDidMove() {
  panelFollower_->tankMoved();
}

void AppDelegate::windowDidChangeScreen() {
  updateSizeReadout();
  canvas_->updateResolution();
  canvas_->setPreferredFramesPerSecond(frameRate(screen()));
}

void AppDelegate::windowDidEndLiveResize() {
  if (store_.isFullScreen()) return;
  store_.update([&](Configuration& c) { c.windowWidth = window_->width(); });
  panelFollower_->follow();
}

void AppDelegate::windowWillEnterFullScreen() {
  store_.setFullScreen(true);
  window_->desktop().setStaysOnTop(false);
  floating_ = false;
  if (desktop_->allDesktopsUnavailable().isEmpty()) applyAllDesktops(false);
  // The window's resize grips go away in full screen, so nothing holds it to 2:1 there.
}

void AppDelegate::windowDidExitFullScreen() {
  store_.setFullScreen(false);
  updateSizeReadout();
  applySettings();
  panelFollower_->follow();
}

void AppDelegate::windowDidFailToEnterFullScreen() {
  // Leaving full screen restores the aspect, the pin and the desktops, as a failure to enter does.
  if (store_.isFullScreen()) windowDidExitFullScreen();
}

}  // namespace ximo
