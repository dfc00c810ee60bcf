// What a primary-button press on the canvas becomes: a click (feed) when the pointer stays within
// 2 points of the press, a window drag as soon as it goes further.
#pragma once

#include <QPointF>

namespace ximo {

class ClickOrDrag {
 public:
  static constexpr double dragThreshold = 2;  // points

  void press(const QPointF& point);
  // True exactly once per press: when this move turns the press into a drag.
  bool move(const QPointF& point);
  // True when the press ends as a click.
  bool release() const { return !dragged_; }
  bool dragged() const { return dragged_; }

 private:
  QPointF downPoint_;
  bool dragged_ = false;
};

// The horizontal fraction of the canvas at `x` points (a canvas of no width divides by 1).
float feedFraction(double x, double canvasWidth);

}  // namespace ximo
