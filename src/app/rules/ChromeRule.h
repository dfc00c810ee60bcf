// When the tank shows its chrome (title, window lights, titlebar strip) and what showing or
// hiding sets: the chrome is shown only while the pointer is over the tank and the tank is the
// frontmost window there.
#pragma once

#include <QPointF>
#include <QRectF>

namespace ximo {

struct ChromeLook {
  bool stripHidden;
  bool titleVisible;
  double windowLightOpacity;  // the lights stay in place and clickable, only transparent
};

bool pointerOverTank(const QPointF& pointer, const QRectF& tankFrame, bool tankFrontmostAtPointer);

ChromeLook chromeLook(bool shown);

// The cheap test of the pointer-event filter: whether an event needs the full chrome test.
inline bool chromeNeedsCheck(bool eventOnTank, bool chromeVisible) {
  return eventOnTank != chromeVisible;
}

}  // namespace ximo
