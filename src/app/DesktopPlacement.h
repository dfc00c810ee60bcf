// Showing the tank on every desktop. On X11 that is the window's _NET_WM_DESKTOP set to
// 0xFFFFFFFF (and back to the current desktop); other platforms (Wayland) offer no way, and
// the setting is then shown disabled with the reason.
#pragma once

#include <QString>

class QWidget;

namespace ximo {

// Whether the platform lets a window show on every desktop.
bool allDesktopsSupported();
// Why not, in the user's words; empty when it is supported.
QString allDesktopsUnsupportedReason();
// Puts the (created) top-level window on every desktop, or only on the current one.
void showOnAllDesktops(QWidget& window, bool allDesktops);

}  // namespace ximo
