// The application delegate: owns the store, the renderer, the tank window with its canvas and
// titlebar, the menus and, once opened, the settings panel; runs the launch sequence; carries out
// every command; applies the settings to the window; sizes it; decides when the chrome shows and
// when the canvas draws. The panel's following of the tank (PanelFollower) and the full-screen
// handshake (FullScreenHandshake) are parts of their own. Everything runs on the main thread. Its
// methods live in one file per section below: AppDelegate (lifetime, launch order),
// AppDelegateLaunch, AppDelegateCommands, AppDelegateSizing, AppDelegateChrome.
#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "app/canvas/RendererDevice.h"
#include "app/canvas/TankCanvas.h"
#include "app/chrome/TankButtonStrip.h"
#include "app/chrome/TankCommands.h"
#include "app/chrome/TankMenus.h"
#include "app/chrome/Titlebar.h"
#include "app/delegate/FullScreenHandshake.h"
#include "app/delegate/PanelFollower.h"
#include "app/session/PowerMonitor.h"
#include "app/window/AquariumWindow.h"
#include "model/AquariumStore.h"

class QScreen;

namespace ximo {

class SettingsPanel;
class TankRenderer;

class AppDelegate : public QObject {
  Q_OBJECT

 public:
  static constexpr double hoverDelay = 3.2;  // seconds until the chrome is first re-evaluated
  static constexpr const char* frameKey = "XimoTank";
  static constexpr int resizeSettleMs = 250;
  static constexpr int maxRefusedSnaps = 3;  // snaps a manager may undo before its size stands  //
                                             // a window manager's resize counts as ended after

  AppDelegate();
  ~AppDelegate() override;

  // The launch sequence. Throws TankError without a usable GPU, or what building the renderer
  // throws; nothing has been shown then.
  void start();

  // Commands.
  void feed(float x);
  void feedCenter();
  void pause();
  void swim();
  void pin();
  void showTank();
  void toggleTankFullScreen();
  void settings();

  // Settings, sizing and the window's notifications.
  void applySettings();
  void resizeTank(double width);
  void updateSizeReadout();
  void windowDidResize();
  void windowDidMove();
  void windowDidChangeScreen();
  void windowDidEndLiveResize();
  void windowWillEnterFullScreen();
  void windowDidExitFullScreen();
  void windowDidFailToEnterFullScreen();
  // A resize that did not come from our grips or from resizeTank(): once it has settled, the
  // frame is brought back to 2:1 the way resizeTank() does, and its width is stored once the
  // window manager has kept that frame.
  void windowDidEndOutsideResize();
  // Sets the frame a request for `width` gives a window at `from` by the width rule; answers the
  // width it gave.
  double placeTank(double width, const QRectF& from);
  bool resizedFromOutside() const;

  // Chrome, playback and frame rate.
  void updateChrome();
  void refreshPlayback();
  int frameRate(const QScreen* screen) const;

  AquariumStore& store() { return store_; }
  AquariumWindow* window() const { return window_.get(); }
  TankCanvas* canvas() const { return canvas_; }
  bool chromeVisible() const { return chromeVisible_; }

 protected:
  // The pointer monitor: presses and moves anywhere in the application, and the start of a window
  // manager's move of the tank.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> weakly(void (AppDelegate::*method)());
  TankCommands commands();

  // The launch steps, in the order start() runs them.
  void makeDevice();
  void setupMenu();
  void makeWindow();
  void configureWindow();
  void makeCanvas();
  void installTitlebar();
  void installPointerMonitor();
  void connectStore();
  void applyStoredSettings();
  void observeWindowAndPower();
  void startHoverTimer();

  void applyAllDesktops(bool allDesktops);
  QScreen* screen() const;
  void scheduleFrameSave();
  void saveFrame();

  AquariumStore store_;
  TankButtonStrip tankButtons_;
  bool chromeVisible_ = true;
  bool pointerMonitor_ = false;
  std::unique_ptr<Desktop> desktop_ = Desktop::forApplication();  // outlives the window
  std::unique_ptr<AquariumWindow> window_;
  TankCanvas* canvas_ = nullptr;  // owned by the window's content view
  std::unique_ptr<TankRenderer> renderer_;
  QPointer<SettingsPanel> settingsPanel_;  // a child of the tank window
  QMetaObject::Connection monitor_;
  std::unique_ptr<PowerMonitor> powerMonitor_;
  std::unique_ptr<QTimer> hoverTimer_;

  // What the Qt shell adds: the GL context the renderer's device lives on, the menus, our
  // titlebar, what was last applied to the window, and the frame saver.
  std::unique_ptr<RendererDevice> rendererDevice_;
  std::shared_ptr<gpu::Device> device_;
  std::unique_ptr<TankMenus> menus_;
  Titlebar* titlebar_ = nullptr;
  bool floating_ = false;
  bool onAllDesktops_ = false;
  std::unique_ptr<PanelFollower> panelFollower_;
  std::unique_ptr<FullScreenHandshake> fullScreen_;
  QTimer frameSaveTimer_;
  QTimer outsideResizeTimer_;
  std::optional<QSize> snappedSize_;  // the 2:1 size of the last snap, until it settles
  std::optional<QSize> refusedSize_;  // the manager's size before a snap that has not held
  int refusals_ = 0;                  // how often in a row the manager came back to that size
};

}  // namespace ximo
