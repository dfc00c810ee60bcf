// The tank window's geometry as plain functions: the opening rectangle, the widest width a
// screen allows, a width request turned into a frame, and the aspect-locked live resize.
//
// Two coordinate systems appear here. "Up" functions take and give screen rectangles with y
// growing upwards (the origin is the bottom-left corner, as on macOS); Qt's screen rectangles
// have y growing downwards. `flipped` converts between the two by mirroring about y = 0, which
// keeps every horizontal relation and swaps "above" with "below", so the window geometry reads
// the same to the user in both.
#pragma once

#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include "model/TankSize.h"

namespace ximo {

inline constexpr double screenMargin = 12;  // points kept free of the window on a screen
// The visible frame assumed where there is no screen: 1440 × 900 at the origin, in either
// convention.
inline constexpr QRectF fallbackVisibleFrame(0, 0, 1440, 900);

// Mirrors a rectangle about y = 0: a y-down rectangle becomes the y-up one the user sees, and back.
QRectF flipped(const QRectF& rect);

// The rectangle the tank opens at (y up): 0.57 of the visible width clamped to 480…840 points,
// 2:1, 26 points from the right and 28 points above the bottom. Without a screen, the fallback.
QRectF initialTankRectUp(const std::optional<QRectF>& visibleFrameUp);
// The same for Qt's y-down visible frame; the answer is y-down too.
QRectF initialTankRect(const std::optional<QRectF>& visibleFrame);

// The widest tank a visible frame of this size allows (never below 421).
double screenLimit(const QSizeF& visibleSize);

// The frame (y up) that a request for `width` points gives a window at `frame` on a screen whose
// visible frame is `visibleFrameUp`: clamped to the screen and the minimum, anchored on the edge
// nearer the screen's side, kept on the screen.
QRectF resizedTankFrameUp(double width, const QRectF& frame, const QRectF& visibleFrameUp);
// The same in Qt's y-down coordinates.
QRectF resizedTankFrame(double width, const QRectF& frame, const QRectF& visibleFrame);

// The window frame (y down) while the user drags the grip at `edges` by `delta` from a live resize
// that started at `start`: exactly 2:1, at least the minimum, the opposite edge or corner fixed.
QRectF liveResizeFrame(const QRectF& start, Qt::Edges edges, const QPointF& delta);

}  // namespace ximo
