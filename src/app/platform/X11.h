// The X11 connection of the running application and its atoms, for what Qt does not offer:
// the desktop property, the aspect hints, visibility and the window manager's state. Every
// function does nothing (or answers nothing) when the application does not run on X11.
#pragma once

#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

namespace ximo {

// The application's connection, or null when it does not run on X11.
xcb_connection_t* x11Connection();
xcb_atom_t x11Atom(xcb_connection_t* connection, const char* name);
// A property of 32-bit items; empty when it is not set.
std::vector<std::uint32_t> x11Property(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t type);

}  // namespace ximo
