// What the screensaver and the desktop background share: the user's stored tank settings (read,
// never written, and followed as the tank window saves them), the renderer's GPU device, the power
// state, and the release of idle memory while something draws. The scenes they show are TankScenes
// made on it.
#pragma once

#include <QObject>
#include <QTimer>

#include "app/canvas/RendererDevice.h"
#include "app/modes/SettingsFollower.h"
#include "app/session/PowerMonitor.h"
#include "model/AquariumStore.h"

namespace ximo {

class ModeTank : public QObject {
  Q_OBJECT

 public:
  // Both modes draw at most this often: they run for hours behind or instead of everything else.
  static constexpr int framesPerSecond = 30;

  // Throws TankError without a usable GPU. Qt's application object must exist.
  ModeTank();

  // The stored settings, for the renderers; nothing in the modes writes them.
  AquariumStore& store() { return store_; }
  RendererDevice& device() { return device_; }
  PowerMonitor& power() { return power_; }

 private:
  AquariumStore store_;
  SettingsFollower follower_{store_};
  RendererDevice device_;
  PowerMonitor power_;
  QTimer idleMemoryTimer_;
};

}  // namespace ximo
