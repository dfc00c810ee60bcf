// Clicks versus drags on the canvas, the clicked fraction, and the chrome rule.
#include <gtest/gtest.h>

#include "app/rules/ChromeRule.h"
#include "app/rules/ClickOrDrag.h"

namespace ximo {
namespace {

// The straight-line distance from the press decides: (1.2, 1.6) away is the root of 1.44 + 2.56,
// exactly 2, and still clicks, while 2.01 drags.
TEST(ClickOrDrag, TwoPointsStillClickFurtherDrags) {
  struct Case {
    QPointF to;
    bool feeds;
  };
  for (const Case c : {Case{{102, 100}, true}, Case{{101.2, 101.6}, true},  // exactly 2 away
                       Case{{102.01, 100}, false}, Case{{100, 97.9}, false}}) {
    ClickOrDrag gesture;
    gesture.press({100, 100});
    // move() answers true when it turns the press into a drag; release() answers true when it is
    // still a click.
    EXPECT_EQ(gesture.move(c.to), !c.feeds) << c.to.x() << "," << c.to.y();
    EXPECT_EQ(gesture.release(), c.feeds) << c.to.x() << "," << c.to.y();
  }
}

// Only the move that crosses the limit answers true, so a drag is started once per press.
TEST(ClickOrDrag, ADragStartsOnceAndTheNextPressStartsOver) {
  ClickOrDrag gesture;
  gesture.press({0, 0});
  EXPECT_TRUE(gesture.move({10, 0}));
  EXPECT_FALSE(gesture.move({20, 0}));
  EXPECT_FALSE(gesture.move({0, 0}));  // coming back does not make it a click again
  EXPECT_FALSE(gesture.release());
  gesture.press({50, 50});
  EXPECT_FALSE(gesture.dragged());
  EXPECT_TRUE(gesture.release());
}

// 900 of 820 gives about 1.1, past the right edge, and is passed on as it is. With no width the
// position itself comes back.
TEST(FeedFraction, IsUnclampedAndNeverDividesByZero) {
  EXPECT_FLOAT_EQ(feedFraction(0, 820), 0);
  EXPECT_FLOAT_EQ(feedFraction(410, 820), 0.5);
  EXPECT_FLOAT_EQ(feedFraction(900, 820), 900.0 / 820);
  EXPECT_FLOAT_EQ(feedFraction(0.3, 0), 0.3);
}

// Both have to hold: the pointer inside the tank's rectangle and the tank frontmost.
TEST(Chrome, ShownOnlyOverTheFrontmostTank) {
  const QRectF tank(600, 400, 800, 400);
  EXPECT_TRUE(pointerOverTank({700, 500}, tank, true));
  EXPECT_FALSE(pointerOverTank({700, 500}, tank, false));  // the settings panel covers it there
  EXPECT_FALSE(pointerOverTank({100, 100}, tank, true));
}

TEST(Chrome, HidingMakesButtonsTransparentHidesTitleAndStrip) {
  const ChromeLook shown = chromeLook(true), hidden = chromeLook(false);
  EXPECT_FALSE(shown.stripHidden);
  EXPECT_TRUE(shown.titleVisible);
  EXPECT_DOUBLE_EQ(shown.windowLightOpacity, 1);
  EXPECT_TRUE(hidden.stripHidden);
  EXPECT_FALSE(hidden.titleVisible);
  EXPECT_DOUBLE_EQ(hidden.windowLightOpacity, 0);
}

// All four combinations: a check is due only when the two values differ.
TEST(Chrome, FilterChecksOnlyWhenTheEventDisagreesWithTheChrome) {
  EXPECT_TRUE(chromeNeedsCheck(true, false));
  EXPECT_TRUE(chromeNeedsCheck(false, true));
  EXPECT_FALSE(chromeNeedsCheck(true, true));
  EXPECT_FALSE(chromeNeedsCheck(false, false));
}

}  // namespace
}  // namespace ximo
