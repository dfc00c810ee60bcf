// One window on X11, on the backend's own connection: VisibilityNotify on the window (fully
// obscured, where no compositor runs), the stack above it (under a compositor), the window
// manager's _NET_WM_STATE (hidden, full screen), the ICCCM size hints, _NET_WM_DESKTOP, and the
// pointer while a button is held. It starts on the native window once that is exposed and moves
// to a new one when Qt re-creates it.
#pragma once

#include <memory>

#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "app/platform/Desktop.h"
#include "app/platform/x11/X11Connection.h"

namespace ximo {

class X11DesktopWindow : public DesktopWindow {
  Q_OBJECT

 public:
  // The aspect range, a little wider than 2:1 itself so that an odd width with its rounded half
  // height (at 420 × 210 and up: within 0.5 %) is not pulled again by the window manager.
  static constexpr int minAspectX = 199, minAspectY = 100, maxAspectX = 201, maxAspectY = 100;

  X11DesktopWindow(QWidget& window, X11Connection& x);

  bool covered() const override { return compositing_ ? coveredInStack_ : obscured_; }
  bool hidden() const override { return hidden_; }
  bool fullScreenNeedsConfirmation() const override { return true; }
  bool fullScreenConfirmed() const override { return fullScreen_; }
  void setStaysOnTop(bool onTop) override;
  void showOnAllDesktops(bool allDesktops) override;
  void keepSizeHints(bool aspectLocked) override;
  std::optional<QPoint> positionWhileButtonHeld() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Selects this connection's events on the window's current native window, once it is exposed.
  void follow();
  void handle(const xcb_generic_event_t& event);
  void readWindowManagerState();
  void writeSizeHints();
  void checkStack();

  QWidget& window_;
  X11Connection& x_;
  QPointer<QWindow> handle_;  // whose expose events are watched
  xcb_window_t id_ = 0;       // the native window followed, once exposed
  bool obscured_ = false, compositing_ = false, coveredInStack_ = false;
  bool hidden_ = false, fullScreen_ = false;
  std::optional<bool> aspectLocked_;  // once the size hints are kept
  QTimer stackCheck_;                 // one check of the stack after a burst of events
};

}  // namespace ximo
