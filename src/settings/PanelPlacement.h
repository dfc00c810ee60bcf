// Where the settings panel goes beside the tank window: left of it with tops aligned, else
// right, above or below it, keeping 5 points from the screen's visible edges and 9 points from
// the tank; when nothing is clear of the tank, the place that covers the least of it.
//
// Two coordinate conventions:
// - settingsPanelFrame() takes and answers rectangles with y growing UPWARDS (origin at the
//   bottom-left; "top" is the larger y), the convention the placement rules are written in.
// - settingsPanelGeometry() takes and answers Qt screen rectangles (y growing DOWNWARDS, origin
//   at the top-left) and flips them through the visible frame, so that "above the window" and
//   "tops aligned" mean what the user sees. The shell uses this one.
#pragma once

#include <QRectF>
#include <QSizeF>

namespace ximo {

inline constexpr double panelScreenMargin = 5;  // from every edge of the visible frame
inline constexpr double panelTankGap = 9;       // from the tank window

// y-up coordinates: `beside` is the tank window's frame, `size` the panel's frame size,
// `visibleFrame` the screen's visible frame. Answers the panel's frame (of `size`).
QRectF settingsPanelFrame(const QRectF& beside, const QSizeF& size, const QRectF& visibleFrame);

// The same placement for Qt (y-down) screen rectangles, e.g. the tank's frameGeometry() and the
// screen's availableGeometry().
QRectF settingsPanelGeometry(const QRectF& beside, const QSizeF& size,
                             const QRectF& availableGeometry);

}  // namespace ximo
