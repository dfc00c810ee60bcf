// The X11 backend, as the platform layer sees it (no xcb types). It covers: fully covered
// windows (VisibilityNotify without a compositor; under one, the stack of managed windows above
// and whether their opaque frames hide the window), the window manager's hidden and full-screen
// states, stay on top (_NET_WM_STATE_ABOVE through Qt), every desktop (_NET_WM_DESKTOP), the 2:1
// aspect and minimum in WM_NORMAL_HINTS, the current desktop's _NET_WORKAREA, and the window's
// place during a window manager's move. It cannot see what covers a window but is not an X window
// the manager lists: native Wayland windows over XWayland, override-redirect menus and popups.
#pragma once

#include <memory>

#include "app/platform/Desktop.h"

namespace ximo {

// The backend on a connection of its own; null when the display refuses one.
std::unique_ptr<Desktop> makeX11Desktop();

// Whether the X server named by DISPLAY accepts a connection (before Qt starts).
bool x11ServerAccepts();

}  // namespace ximo
