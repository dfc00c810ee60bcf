// The background's window type (on Qt's connection) and the DPMS power level (on one of the
// backend's own).
#include <cstdlib>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/dpms.h>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "app/platform/DesktopBackground.h"
#include "app/platform/x11/X11Connection.h"

namespace ximo {

namespace {

bool onX11() {
  return QGuiApplication::platformName() == QStringLiteral("xcb");
}

class X11DisplayPower : public DisplayPower {
 public:
  explicit X11DisplayPower(std::unique_ptr<X11Connection> x) : x_(std::move(x)) {
    timer_.setInterval(2000);
    connect(&timer_, &QTimer::timeout, this, &X11DisplayPower::read);
    timer_.start();
    read();
  }
  bool monitorsOff() const override { return off_; }

 private:
  void read() {
    auto* info = xcb_dpms_info_reply(x_->get(), xcb_dpms_info(x_->get()), nullptr);
    const bool off = info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON;
    std::free(info);
    x_->deliverQueuedEventsLater();
    if (off == off_) return;
    off_ = off;
    emit changed();
  }

  std::unique_ptr<X11Connection> x_;
  QTimer timer_;
  bool off_ = false;
};

}  // namespace

void markAsDesktopBackground(QWidget& window) {
  // On Qt's own connection: its requests that made the window are not flushed yet, and only the
  // same connection is sure to reach the server after them.
  auto* qt = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = qt ? qt->connection() : nullptr;
  if (!connection) return;
  const xcb_atom_t desktop = internAtom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      internAtom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                      &desktop);
  xcb_flush(connection);
}

std::unique_ptr<DisplayPower> DisplayPower::watch() {
  auto x = onX11() ? X11Connection::open() : nullptr;
  if (!x) return nullptr;
  // A request of an extension the server lacks would close the connection.
  const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(x->get(), &xcb_dpms_id);
  if (!dpms || !dpms->present) return nullptr;
  return std::make_unique<X11DisplayPower>(std::move(x));
}

}  // namespace ximo
