// Asks a tiling window manager to float a window rather than tile it: the window is first shown
// at a fixed size (minimum = maximum), which sway and i3 float (through XWayland, X11 or natively),
// and gets its own size limits back a moment after it is exposed: a Wayland compositor decides at
// the first frame's commit, which follows the exposure. Managers that do not tile are not
// affected.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace ximo {

class FloatRequest : public QObject {
 public:
  // From the window's next show on; `window` must outlive it.
  explicit FloatRequest(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QSize minimum_, maximum_;  // the window's own limits, while the fixed size asks to float
  bool asking_ = false;
  bool done_ = false;
  static constexpr int releaseMs = 500;  // after the exposure, past the first frame
};

}  // namespace ximo
