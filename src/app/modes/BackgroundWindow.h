// One monitor's live desktop background: a borderless window of the monitor's size with
// _NET_WM_WINDOW_TYPE_DESKTOP, below every other window and on every desktop, filled with a tank
// of its own at the monitor's aspect; a click on the water feeds. It draws only while the mode
// lets it (`mayDraw`: the screen is seen, not in low-power mode) and something of it shows: not
// while it is hidden, unexposed or fully covered (as the desktop layer tells: X11 visibility
// without a compositor, the stack of opaque windows above it under one).
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QScreen>

#include "app/modes/TankScene.h"
#include "app/platform/Desktop.h"

namespace ximo {

class BackgroundWindow : public QObject {
  Q_OBJECT

 public:
  // Throws what building the renderer throws.
  BackgroundWindow(ModeTank& tank, const Desktop& desktop, QScreen& screen,
                   std::function<bool()> mayDraw);
  // Hears no more of its window, which hides as it goes.
  ~BackgroundWindow() override;

  QScreen* screen() const { return screen_; }
  TankScene& scene() { return scene_; }
  // Starts or stops drawing by the rule above.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitScreen();

  QPointer<QScreen> screen_;
  std::function<bool()> mayDraw_;
  TankScene scene_;
  std::unique_ptr<DesktopWindow> desktopWindow_;
};

}  // namespace ximo
