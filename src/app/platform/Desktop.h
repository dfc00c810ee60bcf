// What the desktop does for the program's windows that Qt does not: whether a window is covered
// or hidden, keeping it above the others, showing it on every desktop, holding the window
// manager's resizes to 2:1 and floating it on tiling managers, and the current desktop's work
// area. One interface with a backend per window system, x11/ and wayland/ (only they include xcb
// or Wayland headers); Desktop::forApplication() picks the one for the platform Qt runs on, and
// each backend's first comment lists what it covers and what it cannot do.
#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QScreen;
class QWidget;

namespace ximo {

// One top-level window as the desktop sees it. It follows the window's native window through
// re-creation and flag changes.
class DesktopWindow : public QObject {
  Q_OBJECT

 public:
  // Fully covered by other windows, where the platform can tell; Qt's exposure covers the rest.
  virtual bool covered() const = 0;
  // Shown hidden (minimized) by the window manager, which Qt does not always hear of.
  virtual bool hidden() const = 0;
  // Whether full screen takes effect only once the window manager says so, and whether it has.
  virtual bool fullScreenNeedsConfirmation() const = 0;
  virtual bool fullScreenConfirmed() const = 0;

  // Keeps the window above the others, or lets others cover it (nothing where it cannot).
  virtual void setStaysOnTop(bool onTop) = 0;
  // On every desktop, or only on the current one; for a window the manager shows already.
  virtual void showOnAllDesktops(bool allDesktops) = 0;
  // Holds the window manager's own resizes to 2:1 while `aspectLocked`, and to the minimum size.
  virtual void keepSizeHints(bool aspectLocked) = 0;
  // Where the window is while the primary button is held (a window manager's move, which Qt
  // reports only at its end); nothing once the button is up or where the platform cannot tell.
  virtual std::optional<QPoint> positionWhileButtonHeld() const = 0;

 signals:
  // covered(), hidden() or fullScreenConfirmed() may have changed.
  void stateChanged();
};

// Sets Qt's stay-on-top hint on the window's existing native window (so it is not re-created),
// or on the widget before it has one.
void setStaysOnTopHint(QWidget& window, bool onTop);

class Desktop {
 public:
  // The backend for the platform the application runs on; the application must exist.
  static std::unique_ptr<Desktop> forApplication();
  virtual ~Desktop() = default;

  // Why no window can be kept above the others, or shown on every desktop, in the user's words;
  // empty where it can.
  virtual QString stayOnTopUnavailable() const = 0;
  virtual QString allDesktopsUnavailable() const = 0;
  // The part of `screen` that windows may use on the current desktop (without panels and docks).
  virtual QRect workArea(const QScreen& screen) const = 0;
  // Serves the top-level `window` (shown or not yet) from now on. The window must outlive it.
  virtual std::unique_ptr<DesktopWindow> attach(QWidget& window) const = 0;
};

}  // namespace ximo
