// The X11 backend's own connection to the X server, beside Qt's. The event masks a client selects
// on a window are that client's alone, so Qt rewriting the tank window's mask (it does on every
// change of the window's flags) cannot drop what this connection asked for; and its events reach
// the backend through Qt's event loop without passing through Qt's handling of X events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <xcb/xcb.h>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

namespace ximo {

// The atom of `name` on `connection`, waited for; XCB_ATOM_NONE when the server gives none.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

class X11Connection : public QObject {
  Q_OBJECT

 public:
  // A connection to the display named by DISPLAY (the one Qt's xcb platform uses); null when no
  // server accepts one.
  static std::unique_ptr<X11Connection> open();
  ~X11Connection() override;

  xcb_connection_t* get() const { return connection_; }
  xcb_window_t root() const { return screen_->root; }
  const xcb_screen_t& screen() const { return *screen_; }
  int screenNumber() const { return screenNumber_; }

  // Interned once per name.
  xcb_atom_t atom(const char* name);
  // A property of 32-bit items; empty when it is not set or has another type or format.
  std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

  // Adds `mask` to the events this connection selects on `window`.
  void selectEvents(xcb_window_t window, std::uint32_t mask);

  // Call after waiting for replies: xcb may have queued events while it read them, which the
  // socket no longer announces; they are delivered from the event loop.
  void deliverQueuedEventsLater() { queuedEvents_.start(); }

 signals:
  void event(const xcb_generic_event_t& event);

 private:
  X11Connection(xcb_connection_t* connection, int screenNumber);
  void deliverEvents(bool fromSocket);

  xcb_connection_t* connection_;
  int screenNumber_;
  const xcb_screen_t* screen_;
  std::unordered_map<std::string, xcb_atom_t> atoms_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer queuedEvents_;
};

}  // namespace ximo
