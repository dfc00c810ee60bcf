// The X11 helpers on Qt's own xcb connection.
#include "app/platform/X11.h"

#include <cstdlib>
#include <cstring>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

namespace ximo {

// Makes the blocking xcb round trips for atoms and 32-bit properties, on the same connection Qt
// uses. The connection has to be tested for null first, since the two helpers pass it straight to
// xcb.
xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t x11Atom(xcb_connection_t* connection, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t result = reply->atom;
  std::free(reply);
  return result;
}

std::vector<std::uint32_t> x11Property(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t type) {
  auto* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
  std::vector<std::uint32_t> items;
  if (reply && reply->format == 32) {
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The length counts bytes, so a 72-byte value gives 18 items. The request reads at most 1024
    // items from the start; whatever lies beyond is left out.
    items.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return items;
}

}  // namespace ximo
