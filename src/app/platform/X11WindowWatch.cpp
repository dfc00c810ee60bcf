// Visibility and window-manager state from the X events of the tank's window; its size hints.
#include "app/platform/X11WindowWatch.h"

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QWindow>

#include "app/platform/X11.h"
#include "model/TankSize.h"

namespace ximo {

namespace {

// WM_SIZE_HINTS: 18 items, the flags first.
enum SizeHint : std::size_t {
  flags = 0,
  minWidth = 5,
  minHeight = 6,
  minAspectX = 11,
  minAspectY = 12,
  maxAspectX = 13,
  maxAspectY = 14,
  count = 18
};
// Bits of the flags item: each says that its group of items counts, and without it the numbers
// there have no effect.
constexpr std::uint32_t minSizeFlag = 1u << 4, aspectFlag = 1u << 7;

}  // namespace

X11WindowWatch::X11WindowWatch(QWindow& window) : QObject(&window) {
  connection_ = x11Connection();
  // Off X11 the window id and atoms stay 0 and no event filter is installed; the public methods
  // and the destructor test the connection again for that reason.
  if (!connection_) return;
  window_ = static_cast<xcb_window_t>(window.winId());
  stateAtom_ = x11Atom(connection_, "_NET_WM_STATE");
  hiddenAtom_ = x11Atom(connection_, "_NET_WM_STATE_HIDDEN");
  fullScreenAtom_ = x11Atom(connection_, "_NET_WM_STATE_FULLSCREEN");

  // Visibility events are asked for in addition to the events Qt selects on the window.
  auto* attributes = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window_), nullptr);
  if (attributes) {
    // The server replaces a client's whole mask on a window, and this connection is Qt's: leaving
    // out the present mask would cut Qt off from its own events.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE |
                               XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
    std::free(attributes);
  }
  xcb_flush(connection_);
  // Read only after the events are selected: a state set earlier is found here, and one set later
  // arrives as a PropertyNotify.
  readWindowManagerState();
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowWatch::~X11WindowWatch() {
  if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<QPoint> X11WindowWatch::positionWhileButtonHeld() const {
  if (!connection_) return std::nullopt;
  auto* reply =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window_), nullptr);
  std::optional<QPoint> position;
  // The pointer on the root less the pointer in the window is where the window is on the root.
  if (reply && reply->same_screen && (reply->mask & XCB_BUTTON_MASK_1)) {
    // With the pointer at (500, 300) on the root and (40, 20) in the window, the window is at
    // (460, 280).
    position = QPoint(reply->root_x - reply->win_x, reply->root_y - reply->win_y);
  }
  std::free(reply);
  return position;
}

void X11WindowWatch::keepSizeHints(bool aspectLocked) {
  // The optional starts unset, which equals neither true nor false, so the first call writes the
  // hints even for false; later calls pass only on a change.
  if (!connection_ || aspectLocked_ == aspectLocked) return;
  aspectLocked_ = aspectLocked;
  writeSizeHints();
}

void X11WindowWatch::writeSizeHints() {
  std::vector<std::uint32_t> hints =
      x11Property(connection_, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
  // Kept at its original length: a missing or shorter property differs from the 18 items below and
  // is therefore written.
  const std::vector<std::uint32_t> before = hints;
  hints.resize(SizeHint::count, 0);
  hints[flags] |= minSizeFlag;
  // Only ever raises the minimum, so a larger one already in the property stays.
  hints[minWidth] = std::max<std::uint32_t>(hints[minWidth], std::uint32_t(minimumTankWidth));
  hints[minHeight] = std::max<std::uint32_t>(hints[minHeight], std::uint32_t(minimumTankWidth / 2));
  // Needs a value in aspectLocked_: keepSizeHints sets it just before the call, and the event
  // filter tests for it.
  if (*aspectLocked_) {
    hints[flags] |= aspectFlag;
    hints[SizeHint::minAspectX] = X11WindowWatch::minAspectX;
    hints[SizeHint::minAspectY] = X11WindowWatch::minAspectY;
    hints[SizeHint::maxAspectX] = X11WindowWatch::maxAspectX;
    hints[SizeHint::maxAspectY] = X11WindowWatch::maxAspectY;
  } else {
    // Clearing the flag is enough to lift the limit; the four aspect items may keep their old
    // numbers.
    hints[flags] &= ~aspectFlag;
  }
  // Ends the cycle of write and notice: a notice that leads back here finds the hints in place and
  // causes no further write.
  if (hints == before) return;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, SizeHint::count, hints.data());
  // Counted only when a write is really sent, as the early return above brings no notice.
  ++ownHintWrites_;
  xcb_flush(connection_);
}

void X11WindowWatch::readWindowManagerState() {
  // An unset property gives an empty list, which reads as neither hidden nor full screen.
  const auto states = x11Property(connection_, window_, stateAtom_, XCB_ATOM_ATOM);
  const auto has = [&states](std::uint32_t atom) {
    return std::find(states.begin(), states.end(), atom) != states.end();
  };
  hidden_ = has(hiddenAtom_);
  fullScreen_ = has(fullScreenAtom_);
}

bool X11WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client with SendEvent; masking it off lets both kinds
  // match.
  switch (event->response_type & 0x7f) {
    case XCB_VISIBILITY_NOTIFY: {
      const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
      if (visibility->window != window_) break;
      // A partly obscured window still counts as uncovered.
      covered_ = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
      emit stateChanged();
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
      if (property->window != window_) break;
      if (property->atom == stateAtom_) {
        readWindowManagerState();
        emit stateChanged();
      } else if (property->atom == XCB_ATOM_WM_NORMAL_HINTS && aspectLocked_) {
        // Qt rewrites the hints whenever it sets the geometry. The notices come in the order of
        // the writes, Qt's and ours alike, as they share one connection.
        if (ownHintWrites_ > 0) {
          // The count does not tell whose notice this is. Should one of Qt's use it up, our own
          // notice takes the other branch, where rereading the hints settles the matter.
          --ownHintWrites_;
        } else {
          writeSizeHints();
        }
      }
      break;
    }
    default:
      break;
  }
  return false;  // Qt handles every event as well
}

}  // namespace ximo
