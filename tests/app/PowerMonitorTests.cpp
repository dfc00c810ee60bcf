// Low-power mode: only the "power-saver" profile counts; the monitor reads it from the
// power-profiles daemon on the bus and follows its changes; without a bus or a daemon the system
// is simply not in low-power mode. The daemon here is a stand-in served on a private bus.
#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/session/PowerMonitor.h"

namespace ximo {
namespace {

// The part of power-profiles-daemon the monitor uses: the ActiveProfile property and its
// PropertiesChanged signal.
class FakeProfiles : public QObject {
  Q_OBJECT

 public:
  // The interface name is passed in because the change signal, built by hand, has to carry it.
  FakeProfiles(QDBusConnection bus, QString path, QString interface, QString profile)
      : bus_(std::move(bus)),
        path_(std::move(path)),
        interface_(std::move(interface)),
        profile_(std::move(profile)) {}
  QString activeProfile() const { return profile_; }

  // The profile is stored before the signal goes out, so a client that answers the signal by
  // reading the property gets the new value. QtDBus doesn't send PropertiesChanged for a property
  // by itself.
  void setActiveProfile(const QString& profile) {
    profile_ = profile;
    QDBusMessage signal =
        QDBusMessage::createSignal(path_, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The signal's arguments in their fixed order: the interface, the changed values, and the
    // names of properties changed without a value, here none.
    signal << interface_ << QVariantMap{{QStringLiteral("ActiveProfile"), profile}}
           << QStringList{};
    bus_.send(signal);
  }

 private:
  QDBusConnection bus_;
  QString path_, interface_, profile_;
};

// Exposes FakeProfiles' property on the bus under the daemon's interface.
class ProfilesAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
  Q_PROPERTY(QString ActiveProfile READ activeProfile)

 public:
  // QtDBus finds adaptors among the children of the registered object, so the profiles object is
  // the parent; it also deletes the adaptor.
  explicit ProfilesAdaptor(FakeProfiles* profiles)
      : QDBusAbstractAdaptor(profiles), profiles_(profiles) {}
  QString activeProfile() const { return profiles_->activeProfile(); }

 private:
  FakeProfiles* profiles_;
};

// Gives each test a bus daemon of its own, so that the desktop's buses and any real profiles
// service stay out of the result. Tests open their connections through connect(), which notes the
// names for TearDown.
class PrivateBus : public testing::Test {
 protected:
  void SetUp() override {
    // Without forking, the daemon stays the child process that kill() reaches. It prints its
    // address to standard output, which is read below.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
      // Skipping leaves SetUp and passes over the test body, but TearDown still runs.
      GTEST_SKIP() << "dbus-daemon is not available";
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  void TearDown() override {
    // A named connection stays registered in the process until it is disconnected. Tests reuse
    // names such as "monitor", and connectToBus would return the old connection for a name still
    // in use.
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(2000);
  }
  QDBusConnection connect(const QString& name) {
    names_.append(name);
    return QDBusConnection::connectToBus(address_, name);
  }
  // Polls for about two seconds at most, 100 waits of 20 ms. qWait runs the event loop, which lets
  // D-Bus replies and signals arrive in between.
  static bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 100 && !condition(); ++i) QTest::qWait(20);
    return condition();
  }

  QProcess daemon_;
  QString address_;
  QStringList names_;
};

TEST(PowerProfile, OnlyThePowerSaverProfileIsLowPower) {
  EXPECT_TRUE(isLowPowerProfile(QStringLiteral("power-saver")));
  // The near misses in case and trailing space show that the match is exact.
  for (const char* profile : {"balanced", "performance", "", "Power-Saver", "power-saver "}) {
    EXPECT_FALSE(isLowPowerProfile(QString::fromUtf8(profile))) << profile;
  }
}

TEST(PowerMonitor, WithoutABusItIsNotLowPower) {
  PowerMonitor monitor(QDBusConnection::connectToBus(
      QStringLiteral("unix:path=/nonexistent/ximo-test-bus"), QStringLiteral("nowhere")));
  EXPECT_FALSE(monitor.isLowPowerModeEnabled());
  QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

TEST_F(PrivateBus, WithoutTheDaemonItIsNotLowPower) {
  PowerMonitor monitor(connect(QStringLiteral("monitor")));
  // Leaves time for a reply to come in, so the check isn't made merely before any answer.
  QTest::qWait(100);
  EXPECT_FALSE(monitor.isLowPowerModeEnabled());
}

TEST_F(PrivateBus, ReadsTheProfileAndFollowsItsChanges) {
  QDBusConnection service = connect(QStringLiteral("service"));
  const QString path = QStringLiteral("/net/hadess/PowerProfiles");
  FakeProfiles profiles(service, path, QStringLiteral("net.hadess.PowerProfiles"),
                        QStringLiteral("power-saver"));
  new ProfilesAdaptor(&profiles);
  // registerObject exports adaptors by default, which puts ActiveProfile under the adaptor's
  // interface.
  ASSERT_TRUE(service.registerObject(path, &profiles));
  // The name is claimed after the object is in place, so a client that sees the service can
  // already read the property.
  ASSERT_TRUE(service.registerService(QStringLiteral("net.hadess.PowerProfiles")));

  PowerMonitor monitor(connect(QStringLiteral("monitor")));
  QSignalSpy changes(&monitor, &PowerMonitor::powerStateChanged);
  EXPECT_TRUE(waitFor([&] { return monitor.isLowPowerModeEnabled(); })) << "read at start";

  profiles.setActiveProfile(QStringLiteral("balanced"));
  EXPECT_TRUE(waitFor([&] { return !monitor.isLowPowerModeEnabled(); })) << "followed";
  profiles.setActiveProfile(QStringLiteral("performance"));  // still not low power: no signal
  profiles.setActiveProfile(QStringLiteral("power-saver"));
  EXPECT_TRUE(waitFor([&] { return monitor.isLowPowerModeEnabled(); }));
  // On at the first read, off at "balanced", on again at "power-saver": three signals, with none
  // for "performance".
  EXPECT_EQ(changes.count(), 3);
}

}  // namespace
}  // namespace ximo

#include "PowerMonitorTests.moc"
