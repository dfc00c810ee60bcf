// All desktops through the EWMH desktop property on X11.
#include "app/platform/DesktopPlacement.h"

#include <QGuiApplication>
#include <QWidget>

#include "app/platform/X11.h"

namespace ximo {

namespace {

constexpr std::uint32_t allDesktopsValue = 0xFFFFFFFF;

xcb_window_t rootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The desktop the user is on (0 when the window manager does not say).
std::uint32_t currentDesktop(xcb_connection_t* connection, xcb_window_t root) {
  const auto desktop =
      x11Property(connection, root, x11Atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
  return desktop.empty() ? 0 : desktop.front();
}

}  // namespace

bool allDesktopsSupported() {
  return x11Connection() != nullptr;
}

QString allDesktopsUnsupportedReason() {
  if (allDesktopsSupported()) return {};
  return QStringLiteral("此桌面环境（%1）不允许应用把窗口放到所有桌面。")
      .arg(QGuiApplication::platformName());
}

bool pinningSupported() {
  return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

QString pinningUnsupportedReason() {
  if (pinningSupported()) return {};
  return QStringLiteral("此桌面环境（%1）不允许应用把窗口保持在最前。")
      .arg(QGuiApplication::platformName());
}

void showOnAllDesktops(QWidget& window, bool allDesktops) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = rootOf(connection);
  const xcb_atom_t property = x11Atom(connection, "_NET_WM_DESKTOP");
  const std::uint32_t desktop = allDesktops ? allDesktopsValue : currentDesktop(connection, root);

  // The property for a window that is not mapped yet, the message for a window manager that
  // manages it already (it then owns the property).
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32, 1,
                      &desktop);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = property;
  message.data.data32[0] = desktop;
  message.data.data32[1] = 1;  // a normal application asks
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

}  // namespace ximo
