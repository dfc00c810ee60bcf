// The backend's X connection: events from the socket and from xcb's queue, atoms, properties.
#include "app/platform/x11/X11Connection.h"

#include <cstdlib>
#include <cstring>

namespace ximo {

// Runs a separate xcb connection from Qt's event loop. Socket activity makes deliverEvents read
// and emit what has arrived. Members that wait for a reply also start a zero-interval timer, which
// emits the events xcb queued meanwhile. Handlers are thus called from the event loop, not in the
// middle of an atom or property request.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

std::unique_ptr<X11Connection> X11Connection::open() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns an object even on failure, never null, and that object has to be released
  // as well.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<X11Connection>(new X11Connection(connection, screenNumber));
}

X11Connection::X11Connection(xcb_connection_t* connection, int screenNumber)
    : connection_(connection), screenNumber_(screenNumber) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Screen number 1 of 2 advances once; the test on rem stops at the last screen if the number is
  // too high.
  for (int i = 0; i < screenNumber_ && screens.rem > 1; ++i) xcb_screen_next(&screens);
  screen_ = screens.data;
  notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { deliverEvents(true); });
  queuedEvents_.setSingleShot(true);
  queuedEvents_.setInterval(0);
  connect(&queuedEvents_, &QTimer::timeout, this, [this] { deliverEvents(false); });
}

X11Connection::~X11Connection() {
  // The notifier watches the connection's descriptor, so it has to go before xcb closes that; as a
  // plain member it would outlive the disconnect.
  notifier_.reset();
  xcb_disconnect(connection_);
}

void X11Connection::deliverEvents(bool fromSocket) {
  // The timer's route takes only events already in memory and leaves the socket to the notifier.
  while (xcb_generic_event_t* next = fromSocket ? xcb_poll_for_event(connection_)
                                                : xcb_poll_for_queued_event(connection_)) {
    emit event(*next);
    // The event lives only until the signal returns; a receiver has to copy what it wants to keep.
    std::free(next);
  }
}

xcb_atom_t X11Connection::atom(const char* name) {
  const auto known = atoms_.find(name);
  if (known != atoms_.end()) return known->second;
  const xcb_atom_t result = internAtom(connection_, name);
  deliverQueuedEventsLater();
  // A failed request is not remembered, so the next call for that name asks the server again.
  if (result != XCB_ATOM_NONE) atoms_.emplace(name, result);
  return result;
}

std::vector<std::uint32_t> X11Connection::property(xcb_window_t window, xcb_atom_t property,
                                                   xcb_atom_t type) {
  auto* reply = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr);
  std::vector<std::uint32_t> items;
  if (reply && reply->format == 32 && reply->type == type) {
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    items.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  deliverQueuedEventsLater();
  return items;
}

void X11Connection::selectEvents(xcb_window_t window, std::uint32_t mask) {
  auto* attributes = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr);
  if (attributes) {
    // Selecting replaces this client's earlier mask, so calls for the same window add up only
    // through this OR. For a window that is gone there is no reply, and nothing is selected.
    const std::uint32_t selected = attributes->your_event_mask | mask;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &selected);
    std::free(attributes);
  }
  xcb_flush(connection_);
  deliverQueuedEventsLater();
}

}  // namespace ximo
