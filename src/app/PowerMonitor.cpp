// power-profiles-daemon over D-Bus.
#include "app/PowerMonitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace ximo {

namespace {

// Picks the first daemon name registered on the system bus, subscribes to its property changes,
// then reads the active profile once. Only whether that profile is the power saver is kept, and
// powerStateChanged is emitted when a later signal flips it. Without a bus or a daemon the flag
// keeps its initial value.
struct Daemon {
  const char* service;
  const char* path;
  const char* interface;
};

// The daemon's current name first, then the name older releases (Debian 12's) use.
constexpr Daemon daemons[] = {
    {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles",
     "org.freedesktop.UPower.PowerProfiles"},
    {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles", "net.hadess.PowerProfiles"},
};

}  // namespace

bool isLowPowerProfile(const QString& activeProfile) {
  return activeProfile == QStringLiteral("power-saver");
}

PowerMonitor::PowerMonitor(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected() || !bus.interface()) return;
  for (const Daemon& daemon : daemons) {
    const QString service = QString::fromLatin1(daemon.service);
    const auto registered = bus.interface()->isServiceRegistered(service);
    if (!registered.isValid() || !registered.value()) continue;
    service_ = service;
    path_ = QString::fromLatin1(daemon.path);
    interface_ = QString::fromLatin1(daemon.interface);
    break;
  }
  if (service_.isEmpty()) return;

  // Subscribed before the first read, so a change made between the two is not missed.
  bus.connect(service_, path_, QStringLiteral("org.freedesktop.DBus.Properties"),
              QStringLiteral("PropertiesChanged"), this,
              SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  QDBusMessage get = QDBusMessage::createMethodCall(
      service_, path_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << interface_ << QStringLiteral("ActiveProfile");
  // Blocks for at most 500 ms; an error or a timeout leaves the flag as it was.
  const QDBusMessage reply = bus.call(get, QDBus::Block, 500);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
    // Set without a signal, since nothing can be connected to an object still under construction.
    lowPower_ =
        isLowPowerProfile(reply.arguments().first().value<QDBusVariant>().variant().toString());
  }
}

void PowerMonitor::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                     const QStringList&) {
  // The signal covers every interface on this path, so its first argument tells them apart.
  if (interface != interface_) return;
  const auto profile = changed.constFind(QStringLiteral("ActiveProfile"));
  if (profile != changed.constEnd()) setLowPower(isLowPowerProfile(profile->toString()));
}

void PowerMonitor::setLowPower(bool lowPower) {
  if (lowPower == lowPower_) return;
  lowPower_ = lowPower;
  emit powerStateChanged();
}

}  // namespace ximo
