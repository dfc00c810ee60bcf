// Low-power mode: only the "power-saver" profile counts, and a system without a reachable bus or
// daemon is simply not in low-power mode (quickly, without hanging or failing).
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/PowerMonitor.h"

namespace ximo {
namespace {

TEST(PowerMonitor, OnlyThePowerSaverProfileIsLowPower) {
  EXPECT_TRUE(isLowPowerProfile(QStringLiteral("power-saver")));
  for (const char* profile : {"balanced", "performance", "", "Power-Saver", "power-saver "}) {
    EXPECT_FALSE(isLowPowerProfile(QString::fromUtf8(profile))) << profile;
  }
}

TEST(PowerMonitor, WithoutASystemBusItIsNotLowPower) {
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/ximo-test-bus");
  QElapsedTimer clock;
  clock.start();
  PowerMonitor monitor;
  EXPECT_FALSE(monitor.isLowPowerModeEnabled());
  EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
}  // namespace ximo
