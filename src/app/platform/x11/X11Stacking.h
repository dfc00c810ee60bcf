// What a compositing X desktop shows above a window, for the covering rule: the managed windows
// stacked above it (the window manager's _NET_CLIENT_LIST_STACKING), each with its frame on the
// screen and whether it hides what lies below. Windows that are not shown (unmapped, minimized)
// are left out; an alpha channel (a 32-bit visual), a shape or less than full opacity
// (_NET_WM_WINDOW_OPACITY) makes a window see-through. Windows the window manager does not manage
// (menus, tooltips) and, under XWayland, native Wayland windows are not in the list.
#pragma once

#include <optional>
#include <vector>

#include "app/platform/WindowCover.h"
#include "app/platform/x11/X11Connection.h"

namespace ximo {

struct X11Stack {
  QRect window;  // the window itself on the screen
  QRect screen;  // the root window
  std::vector<StackedWindow> above;
};

// The stack above `window`; nothing when the window manager does not list it.
std::optional<X11Stack> readStackAbove(X11Connection& x, xcb_window_t window);

// Whether a compositor draws the screen: one owns the _NET_WM_CM_S<screen> selection, or the
// server is XWayland, which composites every window itself. There the X server reports every
// window as unobscured.
bool compositorRuns(X11Connection& x);

}  // namespace ximo
