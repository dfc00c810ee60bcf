// The window's opening rectangle, screen limit, width requests and live resize.
#include <gtest/gtest.h>

#include "app/rules/WindowGeometry.h"

namespace ximo {
namespace {

void expectRect(const QRectF& actual, const QRectF& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(InitialRect, WithoutScreenUsesA1440By900Frame) {
  expectRect(initialTankRectUp(std::nullopt), QRectF(593.2, 28, 820.8, 410.4));
  // Seen from Qt (y down) the window's bottom is 28 points above the bottom of 900.
  expectRect(initialTankRect(std::nullopt), QRectF(593.2, 900 - 28 - 410.4, 820.8, 410.4));
}

TEST(InitialRect, WidthIsClampedShareOfTheVisibleWidth) {
  struct Case {
    double visibleWidth, width;
  };
  for (const Case c : {Case{800, 480}, Case{2560, 840}, Case{1200, 684}}) {
    const QRectF rect = initialTankRectUp(QRectF(0, 0, c.visibleWidth, 900));
    EXPECT_DOUBLE_EQ(rect.width(), c.width) << c.visibleWidth;
    EXPECT_DOUBLE_EQ(rect.height(), c.width / 2) << c.visibleWidth;
    EXPECT_DOUBLE_EQ(rect.x(), c.visibleWidth - c.width - 26) << c.visibleWidth;
    EXPECT_DOUBLE_EQ(rect.y(), 28) << c.visibleWidth;
  }
}

TEST(InitialRect, OpensNearTheLowerRightOfAnOffsetVisibleFrame) {
  // A y-down visible frame below a 50-point top panel, right of a 100-point dock.
  const QRectF rect = initialTankRect(QRectF(100, 50, 1200, 800));
  expectRect(rect, QRectF(1300 - 684 - 26, 850 - 28 - 342, 684, 342));
}

TEST(ScreenLimit, IsBoundByWidthOrHeightAndNeverBelow421) {
  EXPECT_DOUBLE_EQ(screenLimit(QSizeF(1440, 875)), 1428);
  EXPECT_DOUBLE_EQ(screenLimit(QSizeF(1440, 600)), 1176);
  EXPECT_DOUBLE_EQ(screenLimit(QSizeF(300, 200)), 421);
}

TEST(ResizeTank, ClampsRoundsAndAnchors) {
  const QRectF visible(0, 0, 1440, 875);
  const QRectF rightHalf(594, 28, 820, 410);
  const QRectF leftHalf(10, 100, 600, 300);
  struct Case {
    double width;
    QRectF frame, expected;
  };
  const Case cases[] = {
      {2000, rightHalf, QRectF(0, 28, 1428, 714)},  // widest, pushed back onto the screen
      {100, rightHalf, QRectF(994, 28, 420, 210)},  // the right edge stays
      {700.5, rightHalf, QRectF(713, 28, 701, 350.5)},
      {800, leftHalf, QRectF(10, 100, 800, 400)},                   // the left edge stays
      {800, QRectF(10, 600, 600, 300), QRectF(10, 475, 800, 400)},  // top kept on the screen
      {-50, leftHalf, QRectF(10, 100, 420, 210)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    expectRect(resizedTankFrameUp(c.width, c.frame, visible), c.expected);
  }
}

TEST(ResizeTank, InQtCoordinatesTheBottomEdgeStays) {
  const QRectF visible(0, 0, 1440, 875);
  const QRectF frame(594, 875 - 28 - 410, 820, 410);  // y down, 28 points above the bottom
  const QRectF result = resizedTankFrame(100, frame, visible);
  expectRect(result, QRectF(994, 875 - 28 - 210, 420, 210));
  EXPECT_DOUBLE_EQ(result.y() + result.height(), frame.y() + frame.height());
}

TEST(LiveResize, KeepsTwoToOneAndTheOppositeEdge) {
  const QRectF start(100, 100, 800, 400);
  struct Case {
    Qt::Edges edges;
    QPointF delta;
    QRectF expected;
  };
  const Case cases[] = {
      {Qt::RightEdge, {100, 37}, QRectF(100, 100, 900, 450)},
      {Qt::LeftEdge, {-100, 0}, QRectF(0, 100, 900, 450)},
      {Qt::BottomEdge, {5, 50}, QRectF(100, 100, 900, 450)},
      {Qt::TopEdge, {0, 50}, QRectF(100, 150, 700, 350)},
      // A corner follows the side pulled further: 30 wider or 40 taller (80 wider).
      {Qt::TopEdge | Qt::LeftEdge, {-30, -40}, QRectF(20, 60, 880, 440)},
      {Qt::BottomEdge | Qt::RightEdge, {90, 10}, QRectF(100, 100, 890, 445)},
      {Qt::RightEdge, {-700, 0}, QRectF(100, 100, 420, 210)},  // never below the minimum
      {Qt::LeftEdge, {700, 0}, QRectF(480, 100, 420, 210)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta.x() << "," << c.delta.y());
    expectRect(liveResizeFrame(start, c.edges, c.delta), c.expected);
  }
}

}  // namespace
}  // namespace ximo
