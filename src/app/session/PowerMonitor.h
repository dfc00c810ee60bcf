// Low-power mode from power-profiles-daemon over the system D-Bus: the active profile
// "power-saver" means low power. Reads the profile without blocking and follows the daemon's
// PropertiesChanged signal; without a bus or a daemon the system is not in low-power mode.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace ximo {

bool isLowPowerProfile(const QString& activeProfile);

class PowerMonitor : public QObject {
  Q_OBJECT

 public:
  explicit PowerMonitor(QDBusConnection bus = QDBusConnection::systemBus(),
                        QObject* parent = nullptr);
  bool isLowPowerModeEnabled() const { return lowPower_; }

 signals:
  // Low-power mode was switched on or off.
  void powerStateChanged();

 private slots:
  void propertiesChanged(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

 private:
  void setLowPower(bool lowPower);

  QDBusConnection bus_;
  QString service_, path_, interface_;
  bool lowPower_ = false;
};

}  // namespace ximo
