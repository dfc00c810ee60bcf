// Placement of the settings panel beside the tank: the y-up rules on worked cases, and the Qt
// (y-down) form agreeing with what a user sees.
#include <gtest/gtest.h>

#include <ostream>

#include "settings/PanelPlacement.h"

// Checks where the settings panel goes for a given tank, panel size and visible screen area. A
// table of cases drives the y-up function settingsPanelFrame through one parameterized test, and
// separate tests call settingsPanelGeometry with y growing downwards. The numbers follow a 9-point
// gap to the tank and a 5-point margin to the screen edge. The printer for QRectF sits in Qt's own
// namespace, where GoogleTest finds it by argument-dependent lookup.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRectF& r, std::ostream* out) {
  *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " × " << r.height() << ")";
}
QT_END_NAMESPACE

namespace ximo {
namespace {

// In these rectangles y is the lower edge: a tank {594, 28, 820, 410} has its top at 28 + 410 =
// 438.
struct Case {
  const char* what;
  QRectF tank;
  QSizeF panel;
  QRectF visible;
  QRectF expected;
};

// Names the case in test output, where GoogleTest would otherwise dump the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class YUpPlacement : public ::testing::TestWithParam<Case> {};

TEST_P(YUpPlacement, AnswersTheExpectedFrame) {
  const Case& c = GetParam();
  EXPECT_EQ(settingsPanelFrame(c.tank, c.panel, c.visible), c.expected) << c.what;
}

const QRectF screen(0, 0, 1440, 875);

// First case: x = 594 - 9 - 300 = 285; with tops aligned y = 438 - 500 = -62, raised to the margin
// 5. Second: above gives y = 720 + 9 = 729, lowered to 875 - 5 - 500 = 370, which overlaps the
// tank by 350 points against 495 for below. Last: the panel cannot fit, so its top is kept at 870
// and y = 870 - 1000 = -130.
INSTANTIATE_TEST_SUITE_P(
    Cases, YUpPlacement,
    ::testing::Values(Case{"left of the tank, pushed up to the bottom margin",
                           {594, 28, 820, 410},
                           {300, 500},
                           screen,
                           {285, 5, 300, 500}},
                      Case{"nothing clear: above covers least, clamped under the top",
                           {10, 10, 1420, 710},
                           {300, 500},
                           screen,
                           {570, 370, 300, 500}},
                      Case{"room on both sides: left wins, exactly 9 points away",
                           {400, 300, 400, 200},
                           {300, 400},
                           screen,
                           {91, 100, 300, 400}},
                      Case{"left would touch the tank's surround after clamping: right",
                           {100, 300, 400, 200},
                           {300, 400},
                           screen,
                           {509, 100, 300, 400}},
                      Case{"no room beside: above, centred",
                           {5, 100, 1430, 300},
                           {300, 200},
                           screen,
                           {570, 409, 300, 200}},
                      Case{"no room beside or above: below, centred",
                           {5, 600, 1430, 270},
                           {300, 200},
                           screen,
                           {570, 391, 300, 200}},
                      Case{"panel wider than the screen: left edge at the margin, above the tank",
                           {600, 300, 200, 100},
                           {2000, 100},
                           screen,
                           {5, 409, 2000, 100}},
                      Case{"panel taller than the screen: top at the margin",
                           {600, 300, 200, 100},
                           {100, 1000},
                           screen,
                           {491, -130, 100, 1000}}));

// Qt rectangles: y grows downwards; the visible frame starts below a 25-point top bar.
TEST(QtPlacement, LeftOfTheTankWithTheBottomMarginAsSeen) {
  const QRectF available(0, 25, 1440, 875);
  // The first y-up case mirrored: the tank's top at 487, its bottom at 897.
  const QRectF panel = settingsPanelGeometry({594, 487, 820, 410}, {300, 500}, available);
  // Aligned tops would put the bottom at 487 + 500 = 987; the limit is 900 - 5 = 895, so y = 395.
  EXPECT_EQ(panel, QRectF(285, 395, 300, 500));
  EXPECT_EQ(panel.bottom(), available.bottom() - panelScreenMargin);
}

TEST(QtPlacement, TopsAlignedMeansTheSameVisibleTop) {
  const QRectF panel = settingsPanelGeometry({700, 200, 600, 300}, {300, 400}, {0, 0, 1440, 900});
  // Nothing is clamped here: x = 700 - 9 - 300 = 391, and y is the tank's own 200.
  EXPECT_EQ(panel, QRectF(391, 200, 300, 400));
}

TEST(QtPlacement, AboveMeansNearerTheTopOfTheScreen) {
  const QRectF panel = settingsPanelGeometry({10, 155, 1420, 710}, {300, 500}, {0, 0, 1440, 875});
  // Above would start at 155 - 9 - 500 = -354, so the top margin 5 holds.
  EXPECT_EQ(panel, QRectF(570, 5, 300, 500));
}

TEST(QtPlacement, BelowAWideTankAtTheTopOfTheScreen) {
  const QRectF panel = settingsPanelGeometry({5, 40, 1430, 300}, {300, 200}, {0, 30, 1440, 870});
  // y = 40 + 300 + 9 = 349, and centring gives x = 5 + 715 - 150 = 570.
  EXPECT_EQ(panel, QRectF(570, 349, 300, 200));
}

}  // namespace
}  // namespace ximo
