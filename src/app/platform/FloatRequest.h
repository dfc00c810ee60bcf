// Asks a tiling window manager to float a window rather than tile it: the window is first shown
// at a fixed size (minimum = maximum), which sway and i3 float (through XWayland, X11 or natively),
// and gets its own size limits back a moment after it is exposed. Managers that do not tile are
// not affected.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace ximo {

class FloatRequest : public QObject {
 public:
  // When the manager decides: an X window manager when the window is mapped, a Wayland
  // compositor at the first frame's commit (the shell surface must exist to carry the size).
  enum class Moment { beforeMapping, beforeFirstFrame };

  // From the window's next show on; `window` must outlive it.
  FloatRequest(QWidget& window, Moment moment);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ask();

  QWidget& window_;
  Moment moment_;
  bool handleWatched_ = false;
  QSize minimum_, maximum_;  // the window's own limits, while the fixed size asks to float
  bool asking_ = false;
  bool done_ = false;
  static constexpr int releaseMs = 500;  // after the exposure, past the first frame
};

}  // namespace ximo
