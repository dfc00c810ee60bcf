// Geometry and structure events of a window of another client.
#include "app/modes/ForeignWindow.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QWindow>

#include "app/platform/X11.h"

namespace ximo {

// Reads the size of an X window and watches it over the application's own xcb connection. sizeOf()
// makes a round trip to the server and can check that a window exists before a watcher is built on
// it. The constructor selects structure events and installs the object as a native event filter,
// which turns matching events into resized() and destroyed(). The destructor removes the filter
// before it deletes the handle.
std::optional<QSize> ForeignWindow::sizeOf(std::uint32_t window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return std::nullopt;
  auto* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  if (!geometry) return std::nullopt;
  const QSize size(geometry->width, geometry->height);
  std::free(geometry);
  return size;
}

ForeignWindow::ForeignWindow(std::uint32_t window, QObject* parent)
    : QObject(parent),
      connection_(x11Connection()),
      window_(window),
      handle_(QWindow::fromWinId(window)) {
  handle_->setParent(nullptr);
  // Structure events in addition to what Qt may select on it (it does on the root).
  auto* attributes = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window_), nullptr);
  if (attributes) {
    // your_event_mask is what this connection already selects. The request replaces the whole
    // mask, so sending the structure bit alone would cancel Qt's own selections.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
    std::free(attributes);
  }
  xcb_flush(connection_);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

ForeignWindow::~ForeignWindow() {
  QCoreApplication::instance()->removeNativeEventFilter(this);
  delete handle_;
}

bool ForeignWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events another client sent with SendEvent; masking it off lets those match
  // too.
  switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
      if (configure->window == window_) emit resized(QSize(configure->width, configure->height));
      break;
    }
    case XCB_DESTROY_NOTIFY:
      if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == window_)
        emit destroyed();
      break;
    default:
      break;
  }
  // False even for events handled above, so Qt still processes them.
  return false;
}

}  // namespace ximo
