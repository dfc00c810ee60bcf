// The X11 backend's process-wide part: what it can do, the work area, and its windows.
#include <QGuiApplication>
#include <QScreen>

#include "app/platform/x11/X11Backend.h"
#include "app/platform/x11/X11DesktopWindow.h"

namespace ximo {

namespace {

class X11Desktop : public Desktop {
 public:
  explicit X11Desktop(std::unique_ptr<X11Connection> x) : x_(std::move(x)) {}

  QString stayOnTopUnavailable() const override { return {}; }
  QString allDesktopsUnavailable() const override { return {}; }

  QRect workArea(const QScreen& screen) const override {
    // Qt reads the first desktop's work area; the user is on the current one. Four items per
    // desktop, in the server's pixels.
    const auto current =
        x_->property(x_->root(), x_->atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const auto areas = x_->property(x_->root(), x_->atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    const std::size_t at = 4 * (current.empty() ? 0 : current.front());
    if (areas.size() < at + 4) return screen.availableGeometry();
    const double ratio = screen.devicePixelRatio();
    const QRect area(QPointF(areas[at], areas[at + 1]).toPoint() / ratio,
                     QSizeF(areas[at + 2] / ratio, areas[at + 3] / ratio).toSize());
    const QRect onScreen = area.intersected(screen.geometry());
    return onScreen.isEmpty() ? screen.availableGeometry() : onScreen;
  }

  std::unique_ptr<DesktopWindow> attach(QWidget& window) const override {
    return std::make_unique<X11DesktopWindow>(window, *x_);
  }

 private:
  std::unique_ptr<X11Connection> x_;
};

}  // namespace

std::unique_ptr<Desktop> makeX11Desktop() {
  auto x = X11Connection::open();
  if (!x) return nullptr;
  return std::make_unique<X11Desktop>(std::move(x));
}

bool x11ServerAccepts() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool accepted = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return accepted;
}

}  // namespace ximo
