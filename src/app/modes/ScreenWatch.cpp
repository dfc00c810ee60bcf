// The screensaver services' signal, and the monitors' power from the desktop layer.
#include "app/modes/ScreenWatch.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace ximo {

namespace {

// Merges two sources into one changed() signal: the services' ActiveChanged broadcasts, which set
// locked_, and the display's power watch, whose signal is passed on as it is. The signal carries
// no value, so a listener calls screenOff() again.
constexpr const char* screensaverInterfaces[] = {"org.freedesktop.ScreenSaver",
                                                 "org.gnome.ScreenSaver", "org.mate.ScreenSaver"};

}  // namespace

ScreenWatch::ScreenWatch(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  if (bus_.isConnected()) {
    for (const char* interface : screensaverInterfaces) {
      // An empty service name matches any sender, so no service has to be running yet.
      bus_.connect(QString(), QString(), QString::fromLatin1(interface),
                   QStringLiteral("ActiveChanged"), this, SLOT(activeChanged(bool)));
    }
    // The state at start, without waiting for it.
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetActive"))),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
              const QDBusPendingReply<bool> reply = *call;
              // An error reply, as when no such service runs, leaves locked_ as it stands.
              if (reply.isValid()) activeChanged(reply.value());
              call->deleteLater();
            });
  }
  power_ = DisplayPower::watch();
  if (power_) connect(power_.get(), &DisplayPower::changed, this, &ScreenWatch::changed);
}

void ScreenWatch::activeChanged(bool active) {
  // Repeats, such as two services announcing one lock, emit nothing.
  if (active == locked_) return;
  locked_ = active;
  emit changed();
}

}  // namespace ximo
