// The Wayland backend: Qt's own exposure and screens, and the reasons for what it cannot do.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QScreen>

#include "app/platform/FloatRequest.h"
#include "app/platform/wayland/WaylandBackend.h"

namespace ximo {

namespace {

// Answers the desktop interface with constants and empty setters, so callers need no branch for
// what the platform cannot do. One helper builds both reason texts from the platform's name and
// the refused action. Attaching a window creates a float request for it and returns an object
// without state. The compositor probe stands apart and uses only the environment and a plain
// socket, so it needs no application object.
QString unavailable(const char* what) {
  return QStringLiteral("此桌面环境（%1）不允许应用%2。")
      .arg(QGuiApplication::platformName(), QString::fromUtf8(what));
}

class WaylandDesktopWindow : public DesktopWindow {
 public:
  bool covered() const override { return false; }
  bool hidden() const override { return false; }
  bool fullScreenNeedsConfirmation() const override { return false; }
  bool fullScreenConfirmed() const override { return false; }
  void setStaysOnTop(bool) override {}
  void showOnAllDesktops(bool) override {}
  void keepSizeHints(bool) override {}
  std::optional<QPoint> positionWhileButtonHeld() const override { return std::nullopt; }
};

class WaylandDesktop : public Desktop {
 public:
  QString stayOnTopUnavailable() const override { return unavailable("把窗口保持在最前"); }
  QString allDesktopsUnavailable() const override { return unavailable("把窗口放到所有桌面"); }
  QRect workArea(const QScreen& screen) const override { return screen.availableGeometry(); }
  std::unique_ptr<DesktopWindow> attach(QWidget& window) const override {
    new FloatRequest(window, FloatRequest::Moment::beforeFirstFrame);
    return std::make_unique<WaylandDesktopWindow>();
  }
};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer, so an unset variable becomes an empty
  // one.
  return value ? value : "";
}

}  // namespace

std::unique_ptr<Desktop> makeWaylandDesktop() {
  return std::make_unique<WaylandDesktop>();
}

bool waylandCompositorAccepts() {
  std::string name = environment("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  // With the default name and a runtime directory of /run/user/1000 this gives
  // /run/user/1000/wayland-0; an absolute name is used as it stands.
  const std::string path = name.front() == '/' ? name : environment("XDG_RUNTIME_DIR") + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal length is refused too, because the copy below needs one more byte for the terminating
  // null.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  // Only a listening socket accepts; a socket file left behind by a dead compositor refuses.
  // Nothing is sent before the close.
  const bool accepted =
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socket);
  return accepted;
}

}  // namespace ximo
