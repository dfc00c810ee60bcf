// The window's X events, its size hints, its desktop and the covering check under a compositor.
#include "app/platform/x11/X11DesktopWindow.h"

#include <algorithm>
#include <cstdlib>

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "app/platform/FloatRequest.h"
#include "app/platform/x11/X11Stacking.h"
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
constexpr std::uint32_t minSizeFlag = 1u << 4, aspectFlag = 1u << 7;
constexpr std::uint32_t allDesktopsValue = 0xFFFFFFFF;

}  // namespace

X11DesktopWindow::X11DesktopWindow(QWidget& window, X11Connection& x) : window_(window), x_(x) {
  stackCheck_.setSingleShot(true);
  stackCheck_.setInterval(0);
  connect(&stackCheck_, &QTimer::timeout, this, &X11DesktopWindow::checkStack);
  connect(&x_, &X11Connection::event, this, &X11DesktopWindow::handle);
  new FloatRequest(window_, FloatRequest::Moment::beforeMapping);
  window_.installEventFilter(this);
  follow();
}

bool X11DesktopWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == &window_ && (type == QEvent::WinIdChange || type == QEvent::Show)) ||
      (watched == handle_ && type == QEvent::Expose)) {
    follow();
  }
  return false;
}

void X11DesktopWindow::follow() {
  QWindow* handle = window_.windowHandle();
  if (handle != handle_) {
    handle_ = handle;
    if (handle_) handle_->installEventFilter(this);
  }
  // Once exposed: the window exists on the server and the window manager has mapped it.
  const auto id = static_cast<xcb_window_t>(window_.internalWinId());
  if (!handle_ || !handle_->isExposed() || id == 0 || id == id_) return;
  id_ = id;
  obscured_ = false;  // the server reports only changes from here on
  x_.selectEvents(id_, XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE);
  x_.selectEvents(x_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  compositing_ = compositorRuns(x_);
  readWindowManagerState();
  if (aspectLocked_) writeSizeHints();
  checkStack();
  emit stateChanged();
}

void X11DesktopWindow::setStaysOnTop(bool onTop) {
  setStaysOnTopHint(window_, onTop);
}

void X11DesktopWindow::showOnAllDesktops(bool allDesktops) {
  follow();  // the window may be asked before this watch has seen it exposed
  if (id_ == 0) return;
  xcb_connection_t* c = x_.get();
  const xcb_atom_t property = x_.atom("_NET_WM_DESKTOP");
  std::uint32_t desktop = allDesktopsValue;
  if (!allDesktops) {
    const auto current = x_.property(x_.root(), x_.atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    desktop = current.empty() ? 0 : current.front();
  }
  // The property for a window that is not managed yet, the message for a window manager that
  // manages it already (it then owns the property).
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, property, XCB_ATOM_CARDINAL, 32, 1, &desktop);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id_;
  message.type = property;
  message.data.data32[0] = desktop;
  message.data.data32[1] = 1;  // a normal application asks
  xcb_send_event(c, 0, x_.root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

std::optional<QPoint> X11DesktopWindow::positionWhileButtonHeld() const {
  if (id_ == 0) return std::nullopt;
  auto* reply = xcb_query_pointer_reply(x_.get(), xcb_query_pointer(x_.get(), id_), nullptr);
  x_.deliverQueuedEventsLater();
  std::optional<QPoint> position;
  // The pointer on the root less the pointer in the window is where the window is on the root.
  if (reply && reply->same_screen && (reply->mask & XCB_BUTTON_MASK_1)) {
    position = QPoint(reply->root_x - reply->win_x, reply->root_y - reply->win_y);
  }
  std::free(reply);
  return position;
}

void X11DesktopWindow::keepSizeHints(bool aspectLocked) {
  if (aspectLocked_ == aspectLocked) return;
  aspectLocked_ = aspectLocked;
  if (id_ != 0) writeSizeHints();
}

void X11DesktopWindow::writeSizeHints() {
  // Qt rewrites the hints without the aspect whenever it sets the geometry: read what is there
  // now and add ours. Our own write comes back as a change that needs nothing more.
  std::vector<std::uint32_t> hints =
      x_.property(id_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
  const std::vector<std::uint32_t> before = hints;
  hints.resize(SizeHint::count, 0);
  hints[flags] |= minSizeFlag;
  hints[minWidth] = std::max<std::uint32_t>(hints[minWidth], std::uint32_t(minimumTankWidth));
  hints[minHeight] = std::max<std::uint32_t>(hints[minHeight], std::uint32_t(minimumTankWidth / 2));
  if (*aspectLocked_) {
    hints[flags] |= aspectFlag;
    hints[SizeHint::minAspectX] = minAspectX;
    hints[SizeHint::minAspectY] = minAspectY;
    hints[SizeHint::maxAspectX] = maxAspectX;
    hints[SizeHint::maxAspectY] = maxAspectY;
  } else {
    hints[flags] &= ~aspectFlag;
  }
  if (hints == before) return;
  xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, SizeHint::count, hints.data());
  xcb_flush(x_.get());
}

void X11DesktopWindow::readWindowManagerState() {
  const auto states = x_.property(id_, x_.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
  const auto has = [&states](xcb_atom_t atom) {
    return std::find(states.begin(), states.end(), atom) != states.end();
  };
  hidden_ = has(x_.atom("_NET_WM_STATE_HIDDEN"));
  fullScreen_ = has(x_.atom("_NET_WM_STATE_FULLSCREEN"));
}

void X11DesktopWindow::checkStack() {
  bool covered = false;
  if (compositing_ && id_ != 0) {
    const auto stack = readStackAbove(x_, id_);
    covered = stack && coveredByWindowsAbove(stack->window, stack->screen, stack->above);
  }
  if (covered == coveredInStack_) return;
  coveredInStack_ = covered;
  emit stateChanged();
}

void X11DesktopWindow::handle(const xcb_generic_event_t& event) {
  if (id_ == 0) return;
  switch (event.response_type & 0x7f) {
    case XCB_VISIBILITY_NOTIFY: {
      const auto& visibility = reinterpret_cast<const xcb_visibility_notify_event_t&>(event);
      if (visibility.window != id_) break;
      obscured_ = visibility.state == XCB_VISIBILITY_FULLY_OBSCURED;
      // A compositor that starts or stops redirects the window, which the server reports here.
      compositing_ = compositorRuns(x_);
      checkStack();
      emit stateChanged();
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (property.window == x_.root()) {
        if (property.atom == x_.atom("_NET_CLIENT_LIST_STACKING") && compositing_) {
          stackCheck_.start();
        }
      } else if (property.window == id_) {
        if (property.atom == x_.atom("_NET_WM_STATE")) {
          readWindowManagerState();
          emit stateChanged();
        } else if (property.atom == XCB_ATOM_WM_NORMAL_HINTS && aspectLocked_) {
          writeSizeHints();
        }
      }
      break;
    }
    // Windows of the root (frames) moved, resized, shown, hidden or gone.
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
      if (compositing_) stackCheck_.start();
      break;
    default:
      break;
  }
}

}  // namespace ximo
