// The launch steps: the GPU device, the menus, the tank window with its canvas and titlebar,
// the pointer monitor, the store's callbacks, the stored settings, the window's and the power
// observers, the hover timer; and the saving of the window's frame.
#include "app/delegate/AppDelegate.h"

#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include "app/chrome/AppIcon.h"
#include "app/rules/BackgroundSupport.h"
#include "app/rules/IdleMemory.h"
#include "app/rules/Presentation.h"
#include "app/rules/WindowGeometry.h"
#include "render/TankRenderer.h"

namespace ximo {

namespace {

// Builds the application's parts in the order start() calls the steps, each relying on earlier
// ones: the device comes before the canvas, the menus before the window that takes their actions,
// and the window before the canvas and titlebar placed in its content. Callbacks then tie the
// parts to the delegate, many through a weak pointer. Moves and resizes of the window also start a
// delayed save of its frame, which the next run restores.
constexpr qint64 idleMemoryReleaseMs = 10000;

// The array makes its own copy of the bytes, so it does not depend on the source staying alive.
QByteArray qtBytes(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void AppDelegate::makeDevice() {
  rendererDevice_ = std::make_unique<RendererDevice>();
  device_ = rendererDevice_->device();
}

void AppDelegate::setupMenu() {
  menus_ = std::make_unique<TankMenus>(store_, commands());
  menus_->installGlobalMenus(appIcon());
  // An empty reason means the desktop allows staying on top; otherwise the action is disabled and
  // the reason becomes its tooltip.
  if (const QString reason = desktop_->stayOnTopUnavailable(); !reason.isEmpty()) {
    menus_->pinAction().setEnabled(false);
    menus_->pinAction().setToolTip(reason);
  }
  const DesktopSession session{qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                               qEnvironmentVariableIsSet("DISPLAY"),
                               qEnvironmentVariableIsSet("WAYLAND_DISPLAY")};
  if (const auto reason = backgroundUnsupportedReason(session)) {
    menus_->backgroundAction().setEnabled(false);
    menus_->backgroundAction().setToolTip(QString::fromStdString(*reason));
  }
}

void AppDelegate::makeWindow() {
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRectF initial =
      initialTankRect(primary ? std::optional(QRectF(desktop_->workArea(*primary))) : std::nullopt);
  window_ = std::make_unique<AquariumWindow>(*desktop_);
  window_->setFrame(initial.toRect());
  // The canvas does not exist yet, so the callback looks it up at each call and answers 60 until
  // there is one.
  panelFollower_ = std::make_unique<PanelFollower>(
      *window_, [this] { return canvas_ ? canvas_->preferredFramesPerSecond() : 60; });
  fullScreen_ = std::make_unique<FullScreenHandshake>(
      *window_, weakly(&AppDelegate::windowWillEnterFullScreen),
      weakly(&AppDelegate::windowDidFailToEnterFullScreen));
  configureWindow();
}

void AppDelegate::configureWindow() {
  AquariumWindow& window = *window_;
  window.setWindowTitle(QStringLiteral("汐沫"));
  window.setWindowIcon(appIcon());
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
  // The handlers run only where the window and the store disagree, so a change the store already
  // records is not handled a second time.
  connect(&window, &AquariumWindow::fullScreenChanged, this, [this](bool fullScreen) {
    if (fullScreen && !store_.isFullScreen()) windowWillEnterFullScreen();
    if (!fullScreen && store_.isFullScreen()) windowDidExitFullScreen();
  });
  connect(&window, &AquariumWindow::closing, this, [] { QCoreApplication::quit(); });

  // The frame of an earlier run replaces the opening rectangle.
  if (const auto frame = store_.preferences().data(frameKey))
    window.restoreGeometry(qtBytes(*frame));
  window.keepCurrentSize();
}

void AppDelegate::makeCanvas() {
  // The canvas's callback holds a plain pointer to this monitor, so the monitor must be made first
  // and outlive the canvas. The destructor resets the window, which owns the canvas, while the
  // monitor still exists.
  powerMonitor_ = std::make_unique<PowerMonitor>();
  const Presentation presentation = presentationFor(device_->name());
  canvas_ = new TankCanvas(
      rendererDevice_->makePresenter(presentation), [this] { rendererDevice_->makeCurrent(); },
      [monitor = powerMonitor_.get()] { return monitor->isLowPowerModeEnabled(); }, presentation);
  QPointer<AppDelegate> self(this);
  // Every ten seconds of drawing, heap memory the tank no longer uses goes back to the system:
  // what loading and compiling freed.
  canvas_->delegate = [self, sinceRelease = QElapsedTimer()](RenderView& view) mutable {
    if (!self || !self->renderer_) return;
    self->renderer_->draw(view);
    // The lambda keeps its timer between calls. It starts with the first drawn frame, and memory
    // is released on the first frame more than 10 seconds later, so nothing is released while no
    // frames are drawn.
    if (!sinceRelease.isValid()) sinceRelease.start();
    if (sinceRelease.hasExpired(idleMemoryReleaseMs)) {
      releaseIdleMemory();
      sinceRelease.restart();
    }
  };
  canvas_->setPreferredFramesPerSecond(frameRate(screen()));
  canvas_->openSettings = weakly(&AppDelegate::settings);
  canvas_->dropFood = [self](float x) {
    if (self) self->feed(x);
  };
  window_->content().setCanvas(canvas_);
}

void AppDelegate::installTitlebar() {
  titlebar_ = new Titlebar(commands());
  titlebar_->setTitle(window_->windowTitle());
  titlebar_->setMenu(&menus_->popupMenu());
  window_->content().setTitlebar(titlebar_);
  // The strip's pin button is reached only after install(), and gets the same restriction as the
  // menu's pin action.
  tankButtons_.install(*titlebar_, commands(), store_);
  if (const QString reason = desktop_->stayOnTopUnavailable(); !reason.isEmpty()) {
    tankButtons_.pin().setEnabled(false);
    tankButtons_.pin().setToolTip(reason);
  }
}

void AppDelegate::installPointerMonitor() {
  window_->content().pointerBoundaryChanged = weakly(&AppDelegate::updateChrome);
  // The grips lie over the content's edges: crossing the window's own edge counts too.
  connect(window_.get(), &AquariumWindow::pointerCrossedFrame, this, &AppDelegate::updateChrome);
  // Once the menu button's popup has closed (it is still visible while it closes).
  connect(&menus_->popupMenu(), &QMenu::aboutToHide, this,
          [this] { QTimer::singleShot(0, this, &AppDelegate::updateChrome); });
  // A filter on the application sees the events of all its objects in the main thread, which is
  // why eventFilter() sorts out the ones it needs first.
  qApp->installEventFilter(this);
  pointerMonitor_ = true;
  // A frame save still waiting for its timer is written at once, as the timer would no longer fire
  // after the event loop ends. Clearing the flag keeps the destructor from removing the filter
  // again.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (pointerMonitor_) qApp->removeEventFilter(this);
    pointerMonitor_ = false;
    if (frameSaveTimer_.isActive()) saveFrame();
  });
}

void AppDelegate::connectStore() {
  store_.changed = weakly(&AppDelegate::applySettings);
  QPointer<AppDelegate> self(this);
  store_.resizeWindow = [self](double width) {
    if (self) self->resizeTank(width);
  };
}

void AppDelegate::applyStoredSettings() {
  // A stored width is applied after the saved frame was restored in configureWindow(), so it has
  // the last word on the size; without one the restored or opening frame stays.
  if (const auto width = store_.config().windowWidth) resizeTank(*width);
  updateSizeReadout();
  applySettings();
}

void AppDelegate::observeWindowAndPower() {
  monitor_ = connect(window_.get(), &AquariumWindow::occlusionChanged, this, [this] {
    // The all-desktops setting is applied again whenever occlusion changes, except in full screen
    // or where the desktop does not offer it; a setting never stored counts as off.
    if (desktop_->allDesktopsUnavailable().isEmpty() && !store_.isFullScreen()) {
      applyAllDesktops(store_.config().showsOnAllDesktops.value_or(false));
    }
    refreshPlayback();
    // The window's first appearance leaves the launch chrome to the hover timer.
    if (!hoverTimer_ || !hoverTimer_->isActive()) updateChrome();
  });
  // A change of power state can alter the frame rate, so it is computed anew for the current
  // screen and the canvas is told to update its resolution.
  connect(powerMonitor_.get(), &PowerMonitor::powerStateChanged, this, [this] {
    canvas_->setPreferredFramesPerSecond(frameRate(screen()));
    canvas_->updateResolution();
  });
}

void AppDelegate::startHoverTimer() {
  hoverTimer_ = std::make_unique<QTimer>();
  hoverTimer_->setSingleShot(true);
  connect(hoverTimer_.get(), &QTimer::timeout, this, weakly(&AppDelegate::updateChrome));
  // 3.2 seconds become 3200 ms. The timer fires once; later checks come from pointer events and
  // the window's signals.
  hoverTimer_->start(static_cast<int>(hoverDelay * 1000));
}

void AppDelegate::scheduleFrameSave() {
  if (window_->isFullScreen() || window_->isMinimized() || !window_->isVisible()) return;
  // A frame off 2:1 is one a window manager forces (a tiling one): it is not the tank's own.
  if (std::abs(2 * window_->height() - window_->width()) > 1) return;
  // Starting a running timer restarts it, so a long drag leads to one save, 500 ms after its last
  // change.
  frameSaveTimer_.start();
}

void AppDelegate::saveFrame() {
  // Checked again because the window may have entered full screen while the timer ran.
  if (!window_ || window_->isFullScreen()) return;
  const QByteArray frame = window_->saveGeometry();
  store_.preferences().setData(frameKey, Bytes(frame.begin(), frame.end()));
}

}  // namespace ximo
