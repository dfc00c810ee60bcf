// power-profiles-daemon over D-Bus.
#include "app/session/PowerMonitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace ximo {

namespace {

// Finds a power profile service on the given bus, follows its active profile and reduces it to one
// low-power flag. The constructor takes the first registered entry of the table, subscribes to
// property changes and then asks for the current value asynchronously. The reply and later change
// signals both end in setLowPower, which announces only real changes. Until the first reply
// arrives the flag is false.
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

PowerMonitor::PowerMonitor(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  if (!bus_.isConnected() || !bus_.interface()) return;
  for (const Daemon& daemon : daemons) {
    const QString service = QString::fromLatin1(daemon.service);
    const auto registered = bus_.interface()->isServiceRegistered(service);
    // A failed query counts as not registered, so the next name is tried.
    if (!registered.isValid() || !registered.value()) continue;
    service_ = service;
    path_ = QString::fromLatin1(daemon.path);
    interface_ = QString::fromLatin1(daemon.interface);
    break;
  }
  if (service_.isEmpty()) return;

  const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
  // Subscribing before the Get leaves no gap in which a profile change could go unnoticed. The
  // slot is matched by its signature text, so it must change together with the declaration.
  bus_.connect(service_, path_, properties, QStringLiteral("PropertiesChanged"), this,
               SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  QDBusMessage get =
      QDBusMessage::createMethodCall(service_, path_, properties, QStringLiteral("Get"));
  get << interface_ << QStringLiteral("ActiveProfile");
  auto* reply = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
  connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QDBusVariant> profile = *call;
    // Get wraps the property in a D-Bus variant, hence the extra unwrapping. An error reply leaves
    // the flag as it was.
    if (profile.isValid()) setLowPower(isLowPowerProfile(profile.value().variant().toString()));
    call->deleteLater();
  });
}

void PowerMonitor::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                     const QStringList&) {
  // The properties signal names the interface it concerns, and one object may carry several.
  if (interface != interface_) return;
  const auto profile = changed.constFind(QStringLiteral("ActiveProfile"));
  if (profile != changed.constEnd()) setLowPower(isLowPowerProfile(profile->toString()));
}

void PowerMonitor::setLowPower(bool lowPower) {
  // The initial reply and a signal may report the same profile; the second one stops here.
  if (lowPower == lowPower_) return;
  lowPower_ = lowPower;
  emit powerStateChanged();
}

}  // namespace ximo
