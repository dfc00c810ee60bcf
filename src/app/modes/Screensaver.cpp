// The screensaver hack: the tank drawn into the window it is given, at that window's size, until
// a termination signal or until the window is destroyed. It claims no instance, shows no chrome
// and takes no input (a screensaver ends on input, which belongs to the window it draws in).
#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <QWindow>

#include "app/modes/ModeApplication.h"
#include "app/modes/ModeLaunch.h"
#include "app/modes/TankScene.h"
#include "app/platform/ForeignWindow.h"
#include "app/rules/CommandLine.h"

namespace ximo {

namespace {

constexpr QSize ownWindowSize(1280, 720);

struct Target {
  std::optional<std::uint32_t> window;  // nothing: a window of its own
  bool root = false;
};

// "-window-id" first, then XScreenSaver's variable, then the root with "-root".
std::optional<Target> chooseTarget(const ScreensaverWindow& launch) {
  if (launch.windowId) return Target{launch.windowId};
  if (const char* variable = std::getenv("XSCREENSAVER_WINDOW"); variable && *variable) {
    const auto window = parseWindowId(variable);
    if (!window) {
      std::cerr << "ximo：XSCREENSAVER_WINDOW 不是窗口号：" << variable << '\n';
      return std::nullopt;
    }
    return Target{window};
  }
  if (launch.root) {
    const auto root = ForeignWindow::rootWindow();
    if (!root) return std::nullopt;
    return Target{*root, true};
  }
  return Target{};
}

QSize logicalSize(QSize pixels, qreal ratio) {
  return {qRound(pixels.width() / ratio), qRound(pixels.height() / ratio)};
}

int runHack(const ScreensaverWindow& launch) {
  const auto target = chooseTarget(launch);
  if (!target) return 1;
  const auto size = target->window ? ForeignWindow::sizeOf(*target->window) : ownWindowSize;
  if (!size) {
    std::cerr << "ximo：找不到要画进去的窗口 0x" << std::hex << *target->window << '\n';
    return 1;
  }

  ModeTank tank;
  // Before the scene, which is destroyed first: the foreign handle would take our window along.
  std::unique_ptr<ForeignWindow> foreign;
  if (target->window) foreign = ForeignWindow::watch(*target->window);
  TankScene scene(tank, false);
  scene.setWindowTitle(QStringLiteral("汐沫"));
  if (foreign) {
    // A child of the root is a top-level window: the window manager must leave it alone.
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                            Qt::WindowTransparentForInput;
    if (target->root) flags |= Qt::X11BypassWindowManagerHint;
    scene.setWindowFlags(flags);
    scene.winId();
    scene.windowHandle()->setParent(&foreign->handle());
    QObject::connect(foreign.get(), &ForeignWindow::resized, &scene, [&scene](QSize pixels) {
      scene.setGeometry(QRect(QPoint(0, 0), logicalSize(pixels, scene.devicePixelRatioF())));
    });
    QObject::connect(foreign.get(), &ForeignWindow::destroyed, qApp,
                     [] { QCoreApplication::exit(0); });
  }
  scene.setGeometry(QRect(QPoint(0, 0), logicalSize(*size, scene.devicePixelRatioF())));
  scene.show();
  if (target->root) scene.lower();
  scene.setDrawing(true);
  return QApplication::exec();
}

}  // namespace

int runScreensaver(int argc, char** argv) {
  const ScreensaverWindow window = screensaverWindow(std::vector<std::string>(argv, argv + argc));
  // Screensavers hand over X windows.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return runModeApplication(argc, argv, [&window](QApplication&) { return runHack(window); });
}

}  // namespace ximo
