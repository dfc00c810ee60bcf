// Showing the tank on every desktop, and keeping it above other windows. On X11 the first is the
// window's _NET_WM_DESKTOP set to 0xFFFFFFFF (and back to the current desktop); Wayland lets no
// application place its own windows, so there both settings are shown disabled with the reason.
#pragma once

#include <QString>

class QWidget;

namespace ximo {

// Whether the platform lets a window show on every desktop.
bool allDesktopsSupported();
// Why not, in the user's words; empty when it is supported.
QString allDesktopsUnsupportedReason();
// Whether a window can be kept above the others (everywhere but on Wayland), and why not.
bool pinningSupported();
QString pinningUnsupportedReason();
// Puts the (created) top-level window on every desktop, or only on the current one.
void showOnAllDesktops(QWidget& window, bool allDesktops);

}  // namespace ximo
