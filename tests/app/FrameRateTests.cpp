// The frame-rate rule for screens and low-power mode.
#include <gtest/gtest.h>

#include <cmath>

#include "app/rules/FrameRate.h"

namespace ximo {
namespace {

// The rate is rounded and held between 60 and 120: 119.88 gives 120, 144 gives 120 and 30 gives
// 60. Low power gives 60 even at 90 Hz, and so does a missing or NaN refresh rate.
TEST(FrameRate, FollowsTheScreenWithin60To120) {
  struct Case {
    std::optional<double> refresh;
    bool lowPower;
    int expected;
  };
  const Case cases[] = {
      {30, false, 60}, {60, false, 60},      {59.94, false, 60},        {75, false, 75},
      {90, false, 90}, {119.88, false, 120}, {120, false, 120},         {144, false, 120},
      {144, true, 60}, {90, true, 60},       {std::nullopt, false, 60}, {NAN, false, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frameRate(c.refresh, c.lowPower), c.expected)
        << c.refresh.value_or(-1) << (c.lowPower ? " low power" : "");
  }
}

}  // namespace
}  // namespace ximo
