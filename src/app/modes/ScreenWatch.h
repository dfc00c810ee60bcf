// Whether anyone can see the screen: not while the session's screensaver is active or the screen
// is locked (the ActiveChanged signal of org.freedesktop.ScreenSaver, org.gnome.ScreenSaver and
// org.mate.ScreenSaver on the session bus, from any path), and not while the X server has the
// monitors in DPMS standby, suspend or off (asked every two seconds: DPMS sends no events).
// Without a bus or a screensaver service the screen counts as seen.
#pragma once

#include <memory>

#include <QDBusConnection>
#include <QObject>

#include "app/platform/DesktopBackground.h"

namespace ximo {

class ScreenWatch : public QObject {
  Q_OBJECT

 public:
  explicit ScreenWatch(QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);

  bool screenOff() const { return locked_ || (power_ && power_->monitorsOff()); }

 signals:
  void changed();

 private slots:
  void activeChanged(bool active);

 private:
  QDBusConnection bus_;
  std::unique_ptr<DisplayPower> power_;
  bool locked_ = false;
};

}  // namespace ximo
