// Whether the windows stacked above a window hide all of it, worked out from their frames: what
// the X11 backend asks under a compositor, where the X server no longer tells a client.
#pragma once

#include <vector>

#include <QRect>

namespace ximo {

struct StackedWindow {
  QRect frame;         // on the screen, the window manager's frame included
  bool opaque = true;  // false with an alpha channel, a shape or less than full opacity
};

// Whether the part of `window` on `screen` lies wholly under the opaque frames of `above`
// (windows shown above it). A window with nothing on the screen is left to the platform.
bool coveredByWindowsAbove(const QRect& window, const QRect& screen,
                           const std::vector<StackedWindow>& above);

}  // namespace ximo
