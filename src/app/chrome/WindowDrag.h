// A primary-button press that may move its top-level window: once the pointer goes more than
// 2 points from the press, the window follows it (by the window manager's own move where it
// offers one, otherwise — no window manager, as under a bare X server — by moving it ourselves).
// In full screen the press still becomes a drag, but the window stays. A window whose move is
// handed to the window manager receives a systemMoveStarted() event then: Qt hears of its new
// position only when that move ends.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "app/rules/ClickOrDrag.h"

namespace ximo {

class WindowDrag {
 public:
  static QEvent::Type systemMoveStarted();

  // `windowPoint` in window coordinates.
  void press(const QPointF& windowPoint);
  void move(QWidget* window, const QPointF& windowPoint, const QPoint& globalPoint);
  // True when the press ends as a click (it never became a drag).
  bool release();

 private:
  ClickOrDrag gesture_;
  QPointer<QWidget> movedByHand_;  // set only while we move the window ourselves
  QPoint pressOffset_;             // window position minus pointer position
};

}  // namespace ximo
