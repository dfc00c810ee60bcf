// The Wayland backend, which also serves every platform without one of its own (Qt's offscreen
// platform in tests). It covers only what Qt offers: a covered window is known where the
// compositor stops sending frame callbacks, which Qt turns into an unexposed window (mutter does;
// kwin_wayland and weston keep sending them, so there a covered tank keeps drawing), and the
// work area is the screen's available geometry. Wayland lets no client keep its window above the
// others, place it on every desktop, learn its place on the screen or ask for an aspect ratio, so
// those settings are shown disabled with the reason and the 2:1 shape is kept by our own resizes.
#pragma once

#include <memory>

#include "app/platform/Desktop.h"

namespace ximo {

std::unique_ptr<Desktop> makeWaylandDesktop();

// Whether the compositor named by WAYLAND_DISPLAY (or "wayland-0") accepts a connection on its
// socket (before Qt starts).
bool waylandCompositorAccepts();

}  // namespace ximo
