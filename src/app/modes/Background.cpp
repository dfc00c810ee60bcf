// The live desktop background: its own instance beside the tank, X11, one window per monitor as
// monitors come and go, all drawing from the same stored settings and held back together while
// the screen is locked or blanked or the system is in low-power mode.
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "app/modes/BackgroundWindow.h"
#include "app/modes/ModeApplication.h"
#include "app/modes/ModeLaunch.h"
#include "app/modes/ScreenWatch.h"
#include "app/session/BackgroundInstance.h"

namespace ximo {

namespace {

class BackgroundScreens : public QObject {
 public:
  explicit BackgroundScreens(ModeTank& tank) : tank_(tank), desktop_(Desktop::forApplication()) {
    for (QScreen* screen : QGuiApplication::screens()) add(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &BackgroundScreens::add);
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
      std::erase_if(windows_, [screen](const auto& window) { return window->screen() == screen; });
    });
    connect(&screenWatch_, &ScreenWatch::changed, this, &BackgroundScreens::refreshAll);
    connect(&tank_.power(), &PowerMonitor::powerStateChanged, this, &BackgroundScreens::refreshAll);
  }

 private:
  void add(QScreen* screen) {
    windows_.push_back(std::make_unique<BackgroundWindow>(tank_, *desktop_, *screen, [this] {
      return !screenWatch_.screenOff() && !tank_.power().isLowPowerModeEnabled();
    }));
    windows_.back()->refresh();
  }
  void refreshAll() {
    for (const auto& window : windows_) window->refresh();
  }

  ModeTank& tank_;
  std::unique_ptr<Desktop> desktop_;  // outlives the windows it serves
  ScreenWatch screenWatch_;
  std::vector<std::unique_ptr<BackgroundWindow>> windows_;
};

}  // namespace

int runBackground(int argc, char** argv) {
  // Before the display: a second start has nothing to raise and leaves quietly.
  BackgroundInstance instance;
  if (!instance.claim()) return 0;
  // A desktop window type, stacking and desktops are X11's.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return runModeApplication(argc, argv, [](QApplication&) {
    ModeTank tank;
    BackgroundScreens screens(tank);
    return QApplication::exec();
  });
}

}  // namespace ximo
