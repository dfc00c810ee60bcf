// The drawable size within the pixel budget, the screen density and the render scale.
#include <gtest/gtest.h>

#include "app/rules/DrawableSize.h"

namespace ximo {
namespace {

TEST(DrawableSize, StaysWithinBudgetDensityAndScale) {
  struct Case {
    QSizeF points;
    double backing, renderScale;
    bool lowPower;
    QSize expected;
  };
  const Case cases[] = {
      {{840, 420}, 2, 1, false, {1680, 840}},  // the density cap applies before the budget
      {{1600, 800}, 2, 1, false, {2168, 1084}},  {{1600, 800}, 2, 1, true, {1581, 791}},
      {{1600, 800}, 2, 0.7, false, {1518, 759}}, {{3000, 1500}, 2, 1, false, {2168, 1084}},
      {{820, 410}, 1, 1, false, {820, 410}},     {{820, 410}, 1, 0.7, false, {574, 287}},
      {{1, 0.5}, 2, 1, false, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.width() << "x" << c.points.height());
    const auto size = drawableSize(c.points, c.backing, c.renderScale, c.lowPower);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, c.expected);
  }
}

TEST(DrawableSize, ACanvasWithoutAreaKeepsItsDrawable) {
  EXPECT_FALSE(drawableSize({0, 400}, 2, 1, false));
  EXPECT_FALSE(drawableSize({800, 0}, 2, 1, false));
  EXPECT_FALSE(drawableSize({-5, 10}, 2, 1, false));
}

}  // namespace
}  // namespace ximo
