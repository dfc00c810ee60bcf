// Picking the backend by the platform Qt runs on; the stay-on-top hint.
#include "app/platform/Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "app/platform/wayland/WaylandBackend.h"
#include "app/platform/x11/X11Backend.h"

namespace ximo {

// Sets the stay-on-top flag and picks the backend. An existing native window takes the flag
// directly, and only when it differs; otherwise the widget holds it until one is made.
void setStaysOnTopHint(QWidget& window, bool onTop) {
  if (QWindow* handle = window.windowHandle()) {
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
      handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    }
  } else {
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  }
}

std::unique_ptr<Desktop> Desktop::forApplication() {
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    // A null result falls through to the Wayland backend, even on xcb.
    if (auto x11 = makeX11Desktop()) return x11;
  }
  return makeWaylandDesktop();
}

}  // namespace ximo
