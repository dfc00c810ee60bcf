// Geometry and structure events of a window of another client, on the backend's own connection.
#include <cstdlib>

#include <QGuiApplication>
#include <QWindow>

#include "app/platform/ForeignWindow.h"
#include "app/platform/x11/X11Connection.h"

namespace ximo {

namespace {

// Answers one-off questions about the root window and a window's size over a connection opened for
// that call, and watches another client's window over a connection the watcher owns. The three
// static entry points return nothing when Qt does not run on xcb or no connection opens. A watcher
// selects structure events, and handle() turns those that name its window into resized and
// destroyed signals.
bool onX11() {
  return QGuiApplication::platformName() == QStringLiteral("xcb");
}

class X11ForeignWindow : public ForeignWindow {
 public:
  X11ForeignWindow(std::uint32_t window, std::unique_ptr<X11Connection> x)
      : ForeignWindow(window), x_(std::move(x)), window_(window) {
    connect(x_.get(), &X11Connection::event, this, &X11ForeignWindow::handle);
    x_->selectEvents(window_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  }

 private:
  void handle(const xcb_generic_event_t& event) {
    // The top bit marks an event that another client sent with SendEvent; masking it off lets such
    // events match the same cases.
    switch (event.response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        // ConfigureNotify also reports moves and restacking, so resized can repeat an unchanged
        // size.
        if (configure.window == window_) emit resized(QSize(configure.width, configure.height));
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window_)
          emit destroyed();
        break;
      default:
        break;
    }
  }

  std::unique_ptr<X11Connection> x_;
  xcb_window_t window_;
};

}  // namespace

std::optional<std::uint32_t> ForeignWindow::rootWindow() {
  const auto x = onX11() ? X11Connection::open() : nullptr;
  if (!x) return std::nullopt;
  return x->root();
}

std::optional<QSize> ForeignWindow::sizeOf(std::uint32_t window) {
  const auto x = onX11() ? X11Connection::open() : nullptr;
  if (!x) return std::nullopt;
  auto* geometry = xcb_get_geometry_reply(x->get(), xcb_get_geometry(x->get(), window), nullptr);
  // The reply is null when the request fails, for example because the window is already gone.
  if (!geometry) return std::nullopt;
  const QSize size(geometry->width, geometry->height);
  std::free(geometry);
  return size;
}

std::unique_ptr<ForeignWindow> ForeignWindow::watch(std::uint32_t window) {
  auto x = onX11() ? X11Connection::open() : nullptr;
  if (!x) return nullptr;
  return std::make_unique<X11ForeignWindow>(window, std::move(x));
}

ForeignWindow::ForeignWindow(std::uint32_t window) : handle_(QWindow::fromWinId(window)) {
  handle_->setParent(nullptr);
}

ForeignWindow::~ForeignWindow() {
  delete handle_;
}

}  // namespace ximo
