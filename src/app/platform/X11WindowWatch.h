// What the X server and the window manager say about the tank's window that Qt does not report:
// whether it is fully covered by other windows (VisibilityNotify; only without a compositor, which
// keeps every window "unobscured"), and whether the window manager shows it hidden or full screen
// (_NET_WM_STATE). It also keeps the ICCCM aspect hints on the window's WM_NORMAL_HINTS, which Qt
// rewrites without them, so that a window manager's own resizes hold the tank near 2:1: they are
// put back whenever that property changes. Off X11 it reports nothing and writes nothing.
#pragma once

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <optional>

class QWindow;

namespace ximo {

class X11WindowWatch : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // The aspect range, a little wider than 2:1 itself so that an odd width with its rounded half
  // height (at 420 × 210 and up: within 0.5 %) is not pulled again by the window manager.
  static constexpr int minAspectX = 199, minAspectY = 100, maxAspectX = 201, maxAspectY = 100;

  // `window` must have its native window already.
  explicit X11WindowWatch(QWindow& window);
  ~X11WindowWatch() override;

  bool onX11() const { return connection_ != nullptr; }
  bool covered() const { return covered_; }
  bool hidden() const { return hidden_; }
  bool fullScreen() const { return fullScreen_; }

  // Where the window is on the screen while the primary button is held (even while the window
  // manager has the pointer grabbed), asked of the X server in one round trip: during a window
  // manager's move Qt hears of the new position only at its end. Nothing once the button is up,
  // or off X11.
  std::optional<QPoint> positionWhileButtonHeld() const;

  // Keeps the minimum size and, while `aspectLocked`, the aspect range in WM_NORMAL_HINTS from now
  // on, with what else Qt puts there; writes only when they are not there already.
  void keepSizeHints(bool aspectLocked);

 signals:
  void stateChanged();

 protected:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void readWindowManagerState();
  void writeSizeHints();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
  std::uint32_t stateAtom_ = 0, hiddenAtom_ = 0, fullScreenAtom_ = 0;
  bool covered_ = false, hidden_ = false, fullScreen_ = false;
  std::optional<bool> aspectLocked_;  // once the size hints are kept
  // Our writes of WM_NORMAL_HINTS whose PropertyNotify has not come back yet: those changes are
  // ours, and only the others (Qt's) need the hints read again.
  int ownHintWrites_ = 0;
};

}  // namespace ximo
