// The application delegate: launch sequence, commands, settings, sizing, chrome and playback.
#include "app/AppDelegate.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QRandomGenerator>
#include <QScreen>
#include <QWindow>

#include "app/AppIcon.h"
#include "app/ChromeRule.h"
#include "app/DesktopPlacement.h"
#include "app/FrameRate.h"
#include "app/WindowGeometry.h"
#include "gpu/gl/GlDevice.h"
#include "render/Resources.h"
#include "render/TankError.h"
#include "render/TankRenderer.h"
#include "settings/PanelPlacement.h"
#include "settings/SettingsPanel.h"
#include "settings/SettingsView.h"

namespace ximo {

namespace {

// Runs the tank window: start() makes an offscreen GL context and device, then the renderer,
// menus, window, canvas and title bar, and connects the events that keep them in step. Commands
// change the simulation, the window or the store, whose changed callback is applySettings; that
// brings pinning, all-desktops and playback in line with the configuration. Window events go the
// other way and write the width, the saved frame and the full-screen state back to the store. The
// flags floating_, editingWidth_, onAllDesktops_ and chromeVisible_ carry state between these
// paths.
const char* const noGpuMessage = "这台 Mac 需要支持 Metal 才能显示鱼缸。";

QByteArray qtBytes(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

}  // namespace

AppDelegate::AppDelegate() {
  // Each start() begins the 500 ms wait again, so a drag that sends many moves is saved once,
  // after it pauses.
  frameSaveTimer_.setSingleShot(true);
  frameSaveTimer_.setInterval(500);
  connect(&frameSaveTimer_, &QTimer::timeout, this, &AppDelegate::saveFrame);
}

AppDelegate::~AppDelegate() {
  if (pointerMonitor_) qApp->removeEventFilter(this);
  // The store's callbacks are dropped first, so nothing done during the teardown below reaches
  // half-destroyed parts.
  store_.changed = nullptr;
  store_.resizeWindow = nullptr;
  window_.reset();  // the canvas frees its textures in its own context
  // The renderer and the device are released with the offscreen context current, because GL
  // objects can only be deleted in a context of their share group.
  if (context_ && surface_) context_->makeCurrent(surface_.get());
  renderer_.reset();
  device_.reset();
  if (context_) context_->doneCurrent();
}

// The QPointer turns null when the delegate is destroyed, so a callback that outlives it does
// nothing.
std::function<void()> AppDelegate::weakly(void (AppDelegate::*method)()) {
  return [self = QPointer<AppDelegate>(this), method] {
    if (self) (self.data()->*method)();
  };
}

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
            // setupMenu hands these commands out before the window exists, so the window is looked
            // up at call time and may be null.
            if (self && self->window_) self->window_->showMinimized();
          },
      .quit = [] { QCoreApplication::quit(); },
      .close =
          [self] {
            if (self && self->window_) self->window_->close();
          },
  };
}

// ---- Launch

void AppDelegate::makeDevice() {
  // A context in the application's share group on an offscreen surface: the renderer's objects
  // made here are visible in the canvas's own context.
  context_ = std::make_unique<QOpenGLContext>();
  // Sharing only takes effect when it is set before create().
  context_->setShareContext(QOpenGLContext::globalShareContext());
  context_->setFormat(QSurfaceFormat::defaultFormat());
  if (!QOpenGLContext::globalShareContext() || !context_->create()) throw TankError(noGpuMessage);
  // After create() this is the format the driver really gave, which can be lower than the one
  // requested.
  const QSurfaceFormat format = context_->format();
  // Pairs compare the major number first: 3.3 and 4.2 are refused, 4.3 and 4.6 pass.
  if (format.profile() != QSurfaceFormat::CoreProfile || format.version() < qMakePair(4, 3)) {
    throw TankError(noGpuMessage);
  }
  surface_ = std::make_unique<QOffscreenSurface>();
  // A context can only be made current on a surface with a compatible format, so the surface takes
  // the context's actual one.
  surface_->setFormat(format);
  surface_->create();
  if (!context_->makeCurrent(surface_.get())) throw TankError(noGpuMessage);
  device_ = gpu::gl::makeDeviceForCurrentContext(
      [] { return static_cast<const void*>(QOpenGLContext::currentContext()); });
  if (!device_) throw TankError(noGpuMessage);
}

// The order matters: the renderer needs the device, configureWindow adds the menus' actions to the
// window, and applySettings works on the window and the title bar. A TankError from makeDevice
// leaves before a window is made.
void AppDelegate::start() {
  makeDevice();
  renderer_ = std::make_unique<TankRenderer>(device_, store_);
  setupMenu();

  QScreen* primary = QGuiApplication::primaryScreen();
  const QRectF initial =
      initialTankRect(primary ? std::optional(QRectF(primary->availableGeometry())) : std::nullopt);
  window_ = std::make_unique<AquariumWindow>();
  window_->setGeometry(initial.toRect());
  configureWindow();

  TankContent& content = window_->content();
  powerMonitor_ = std::make_unique<PowerMonitor>();
  // The callback holds a raw pointer, so the monitor is made before the canvas and must outlive
  // the canvas's calls to it.
  canvas_ = new TankCanvas(
      device_, [monitor = powerMonitor_.get()] { return monitor->isLowPowerModeEnabled(); });
  QPointer<AppDelegate> self(this);
  canvas_->delegate = [self](RenderView& view) {
    if (self && self->renderer_) self->renderer_->draw(view);
  };
  canvas_->setPreferredFramesPerSecond(frameRate(screen()));
  canvas_->openSettings = weakly(&AppDelegate::settings);
  canvas_->dropFood = [self](float x) {
    if (self) self->feed(x);
  };
  content.setCanvas(canvas_);

  band_ = new TitlebarBand(commands());
  band_->title()->setText(window_->windowTitle());
  content.setTitlebar(band_);
  tankTitlebar_.install(*band_, commands(), store_);

  content.pointerBoundaryChanged = weakly(&AppDelegate::updateChrome);
  // A filter on the application sees the events of its other objects too, which lets eventFilter
  // notice clicks and moves outside the tank window.
  qApp->installEventFilter(this);
  pointerMonitor_ = true;
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (pointerMonitor_) qApp->removeEventFilter(this);
    pointerMonitor_ = false;
    // A save still waiting for its 500 ms would be lost on quitting, so it is done now.
    if (frameSaveTimer_.isActive()) saveFrame();
  });

  store_.changed = weakly(&AppDelegate::applySettings);
  store_.resizeWindow = [self](double width) {
    if (self) self->resizeTank(width);
  };

  // A stored width overrides the width of the restored frame; without one the restored or opening
  // rectangle stands.
  if (const auto width = store_.config().windowWidth) resizeTank(*width);
  // resizeTank also does this, but it has not run when no width is stored.
  updateSizeReadout();
  applySettings();

  window_->show();
  window_->raise();
  window_->activateWindow();

  monitor_ = connect(window_.get(), &AquariumWindow::occlusionChanged, this, [this] {
    // Full screen keeps the tank off the other desktops, so the stored choice waits until it ends.
    if (allDesktopsSupported() && !store_.isFullScreen()) {
      applyAllDesktops(store_.config().showsOnAllDesktops.value_or(false));
    }
    refreshPlayback();
    // The window's first appearance leaves the launch chrome to the hover timer.
    if (!hoverTimer_ || !hoverTimer_->isActive()) updateChrome();
  });
  connect(powerMonitor_.get(), &PowerMonitor::powerStateChanged, this, [this] {
    // Low power affects both the frame rate and, through the callback given to the canvas, its
    // resolution.
    canvas_->setPreferredFramesPerSecond(frameRate(screen()));
    canvas_->updateResolution();
  });
  hoverTimer_ = std::make_unique<QTimer>();
  hoverTimer_->setSingleShot(true);
  connect(hoverTimer_.get(), &QTimer::timeout, this, weakly(&AppDelegate::updateChrome));
  // hoverDelay is in seconds and QTimer takes milliseconds: 1.5 would become 1500.
  hoverTimer_->start(static_cast<int>(hoverDelay * 1000));
}

void AppDelegate::setupMenu() {
  menus_ = std::make_unique<TankMenus>(store_, commands());
  menus_->installGlobalMenus(appIcon());
}

void AppDelegate::configureWindow() {
  AquariumWindow& window = *window_;
  window.setWindowTitle(QStringLiteral("汐沫"));
  window.setWindowIcon(appIcon());
  // The minimum height is half the minimum width, in keeping with the tank's 2:1 shape.
  window.setMinimumSize(static_cast<int>(minimumTankWidth), static_cast<int>(minimumTankWidth / 2));
  menus_->addActionsTo(window);

  connect(&window, &AquariumWindow::resized, this, [this] {
    windowDidResize();
    scheduleFrameSave();
  });
  connect(&window, &AquariumWindow::moved, this, [this] {
    windowDidMove();
    scheduleFrameSave();
  });
  connect(&window, &AquariumWindow::screenChanged, this, &AppDelegate::windowDidChangeScreen);
  connect(&window, &AquariumWindow::liveResizeEnded, this, &AppDelegate::windowDidEndLiveResize);
  connect(&window, &AquariumWindow::fullScreenChanged, this, [this](bool fullScreen) {
    // toggleTankFullScreen has already marked the store before the window changes, so the check
    // keeps this from running twice, while a switch made by the window manager is still handled.
    if (fullScreen && !store_.isFullScreen()) windowWillEnterFullScreen();
    if (!fullScreen && store_.isFullScreen()) windowDidExitFullScreen();
  });
  connect(&window, &AquariumWindow::closing, this, [] { QCoreApplication::quit(); });

  // The frame of an earlier run replaces the opening rectangle.
  if (const auto frame = store_.preferences().data(frameKey))
    window.restoreGeometry(qtBytes(*frame));
}

// Falls back to the primary screen before the window exists; the result is null when there is no
// screen at all.
QScreen* AppDelegate::screen() const {
  QScreen* screen = window_ ? window_->screen() : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

void AppDelegate::scheduleFrameSave() {
  if (window_->isFullScreen() || window_->isMinimized() || !window_->isVisible()) return;
  frameSaveTimer_.start();
}

void AppDelegate::saveFrame() {
  // Checked again because the window may have gone full screen during the wait.
  if (!window_ || window_->isFullScreen()) return;
  const QByteArray frame = window_->saveGeometry();
  store_.preferences().setData(frameKey, Bytes(frame.begin(), frame.end()));
}

// ---- Commands

void AppDelegate::feed(float x) {
  renderer_->simulation().feed(x);
  // Food dropped into a paused tank would just hang there, so feeding also resumes playback.
  if (store_.paused()) store_.setPaused(false);
}

void AppDelegate::feedCenter() {
  // generateDouble gives 0 up to but not including 1, so food lands between 0.32 and about 0.68 of
  // the range; a draw of 0.5 gives 0.5.
  feed(static_cast<float>(0.32 + 0.36 * QRandomGenerator::global()->generateDouble()));
}

void AppDelegate::pause() {
  store_.setPaused(!store_.paused());
}

void AppDelegate::swim() {
  Configuration config = store_.config();
  config.swimmer = !config.swimmer;
  store_.setConfig(config);
}

void AppDelegate::pin() {
  Configuration config = store_.config();
  config.pinned = !config.pinned;
  store_.setConfig(config);
}

void AppDelegate::showTank() {
  if (!window_) return;
  // Clearing only the minimized bit keeps a maximized or full-screen state as it was.
  if (window_->isMinimized())
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void AppDelegate::toggleTankFullScreen() {
  if (window_->isFullScreen()) {
    // The store is not touched here; windowDidExitFullScreen does that when fullScreenChanged
    // arrives.
    window_->showNormal();
    return;
  }
  windowWillEnterFullScreen();
  window_->showFullScreen();
}

void AppDelegate::settings() {
  // The panel is made on first use and then reused, so later calls only place and present it.
  if (!settingsPanel_) {
    QPointer<AppDelegate> self(this);
    auto widthEditingChanged = [self](bool editing) {
      if (!self) return;
      // While the width is being edited the tank resizes under the panel, so the panel stays put
      // and catches up when editing ends.
      self->editingWidth_ = editing;
      if (!editing) self->repositionVisibleSettings();
    };
    settingsPanel_ = new SettingsPanel(store_, widthEditingChanged,
                                       ResourceDirectory::application().directory(), window_.get());
    settingsPanel_->view().setAllDesktopsAvailable(allDesktopsSupported());
  }
  positionSettings(*settingsPanel_);
  setFloating(*settingsPanel_, floating_);
  settingsPanel_->present();
  updateChrome();
}

// ---- Settings and sizing

void AppDelegate::applySettings() {
  tankTitlebar_.refresh(store_);
  // In full screen the window's flags are left alone; windowDidExitFullScreen clears the state and
  // calls this again.
  if (!store_.isFullScreen()) {
    if (allDesktopsSupported())
      applyAllDesktops(store_.config().showsOnAllDesktops.value_or(false));
    setFloating(*window_, store_.config().pinned);
    // Remembered so that a settings panel opened later gets the same level as the tank.
    floating_ = store_.config().pinned;
  }
  if (settingsPanel_) setFloating(*settingsPanel_, floating_);
  refreshPlayback();
}

void AppDelegate::setFloating(QWidget& window, bool floating) {
  // On the existing window handle, so the window is not re-created.
  if (QWindow* handle = window.windowHandle()) {
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != floating) {
      handle->setFlag(Qt::WindowStaysOnTopHint, floating);
    }
  } else {
    // Without a handle the flag is kept on the widget and used when its native window is created.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, floating);
  }
}

void AppDelegate::applyAllDesktops(bool allDesktops) {
  // Only a window the window manager already manages (it has been shown on screen) can be moved
  // to all desktops; the occlusion handler applies the setting again when that happens.
  if (allDesktops == onAllDesktops_ || window_->isOccluded()) return;
  // Recorded only when really applied, so a call skipped above is still seen as a change next
  // time.
  onAllDesktops_ = allDesktops;
  showOnAllDesktops(*window_, allDesktops);
}

void AppDelegate::resizeTank(double width) {
  if (store_.isFullScreen() || !window_) return;
  const QRectF visible = screen() ? QRectF(screen()->availableGeometry()) : QRectF(0, 0, 1440, 900);
  const QRectF frame = resizedTankFrame(width, QRectF(window_->geometry()), visible);
  // Round the edges, not the origin and the size: an odd width gives a half-point height, and
  // rounding y and the height apart would move the bottom edge down a point on every such resize.
  const int left = qRound(frame.left()), top = qRound(frame.top());
  // QRectF's right and bottom are true edges. With top 99.5 and bottom 450, top rounds to 100 and
  // the height is 350, so the bottom stays at 450; rounding the height 350.5 to 351 would put it
  // at 451.
  window_->setGeometry(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
  updateSizeReadout();
  // Stores the width the frame really got, which may differ from the one asked for. An empty
  // stored width also counts as different, so the first resize is saved.
  if (store_.config().windowWidth != frame.width()) {
    Configuration config = store_.config();
    config.windowWidth = frame.width();
    store_.setConfig(config);
  }
}

void AppDelegate::updateSizeReadout() {
  if (!window_) return;
  const QSizeF visible =
      screen() ? QSizeF(screen()->availableGeometry().size()) : QSizeF(1440, 900);
  store_.setScreenLimit(screenLimit(visible));
  store_.setDisplayedWidth(window_->width());
}

void AppDelegate::windowDidResize() {
  updateSizeReadout();
  // During a live resize the panel waits; windowDidEndLiveResize places it once at the end.
  if (settingsPanel_ && settingsPanel_->isVisible() && !editingWidth_ && !window_->inLiveResize()) {
    positionSettings(*settingsPanel_);
  }
}

void AppDelegate::windowDidMove() {
  repositionVisibleSettings();
}

void AppDelegate::windowDidChangeScreen() {
  updateSizeReadout();
  // The new screen may differ in pixel density and refresh rate.
  canvas_->updateResolution();
  canvas_->setPreferredFramesPerSecond(frameRate(screen()));
}

void AppDelegate::windowDidEndLiveResize() {
  // The width of a full-screen window must not replace the user's chosen width.
  if (store_.isFullScreen()) return;
  Configuration config = store_.config();
  config.windowWidth = window_->width();
  store_.setConfig(config);
  repositionVisibleSettings();
}

void AppDelegate::windowWillEnterFullScreen() {
  store_.setFullScreen(true);
  // Only the window flag changes, not the configuration, so applySettings can restore the pin on
  // leaving full screen.
  setFloating(*window_, false);
  floating_ = false;
  if (allDesktopsSupported()) applyAllDesktops(false);
  // The window's resize grips go away in full screen, so nothing holds it to 2:1 there.
}

void AppDelegate::windowDidExitFullScreen() {
  // Must come first, because applySettings skips pinning and desktops while the store says full
  // screen.
  store_.setFullScreen(false);
  updateSizeReadout();
  applySettings();
  repositionVisibleSettings();
}

void AppDelegate::positionSettings(SettingsPanel& panel) {
  if (!window_) return;
  QScreen* target = screen();
  if (!target) return;
  const QRectF frame =
      settingsPanelGeometry(QRectF(window_->frameGeometry()), QSizeF(panel.frameSize()),
                            QRectF(target->availableGeometry()));
  panel.moveFrameTo(frame.topLeft());
}

void AppDelegate::repositionVisibleSettings() {
  if (settingsPanel_ && settingsPanel_->isVisible() && !editingWidth_ && !window_->inLiveResize()) {
    positionSettings(*settingsPanel_);
  }
}

// ---- Chrome, playback and frame rate

void AppDelegate::updateChrome() {
  if (!window_) return;
  const QPoint pointer = QCursor::pos();
  // topLevelAt knows only this application's windows, so this rules out a tank covered by, say,
  // the settings panel.
  const bool frontmost =
      QApplication::topLevelAt(pointer) == window_.get() && window_->content().underMouse();
  const bool inside = pointerOverTank(pointer, QRectF(window_->frameGeometry()), frontmost);
  if (inside == chromeVisible_) return;
  chromeVisible_ = inside;
  const ChromeLook look = chromeLook(inside);
  if (tankTitlebar_.view()) tankTitlebar_.view()->setHidden(look.stripHidden);
  band_->title()->setVisible(look.titleVisible);
  band_->windowButtons()->setOpacity(look.windowButtonOpacity);
}

void AppDelegate::refreshPlayback() {
  if (!canvas_) return;
  const bool occluded = window_->isOccluded();
  const bool shouldPause = store_.paused() || occluded;
  if (shouldPause != canvas_->isPaused()) {
    // The clock is reset on both pausing and resuming, so the time spent paused is not taken for
    // one long step.
    renderer_->resetClock();
    canvas_->setPaused(shouldPause);
  }
  // A paused canvas draws no frames by itself, so one is drawn here to show changed settings while
  // the window is visible.
  if (canvas_->isPaused() && !occluded) canvas_->draw();
}

int AppDelegate::frameRate(const QScreen* screen) const {
  const bool lowPower = powerMonitor_ && powerMonitor_->isLowPowerModeEnabled();
  // Qualified because this method's name hides the free function. No screen is passed on as
  // nullopt.
  return ximo::frameRate(screen ? std::optional(screen->refreshRate()) : std::nullopt, lowPower);
}

// Returns false on every path, so it only watches and the events go on to their targets.
bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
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
