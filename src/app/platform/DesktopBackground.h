// What the live desktop background asks of the window system beside the Desktop interface: its
// windows marked as the desktop itself (below every other window, no frame, no focus, on no
// taskbar), and whether the display has its monitors powered down. X11 only (the x11/ backend:
// _NET_WM_WINDOW_TYPE_DESKTOP and DPMS); elsewhere nothing is marked and the monitors count as on.
#pragma once

#include <memory>

#include <QObject>

class QWidget;

namespace ximo {

// Marks the top-level `window` as the desktop: call once it has its native window and before it
// is first shown (Qt writes the window type itself only when the window's flags change).
void markAsDesktopBackground(QWidget& window);

class DisplayPower : public QObject {
  Q_OBJECT

 public:
  // Asks every two seconds (DPMS sends no events); null where the display cannot tell.
  static std::unique_ptr<DisplayPower> watch();
  // In DPMS standby, suspend or off.
  virtual bool monitorsOff() const = 0;

 signals:
  void changed();
};

}  // namespace ximo
