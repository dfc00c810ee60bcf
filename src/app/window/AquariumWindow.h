// The tank window: a frameless top-level window whose content view is the tank, with our own
// resize grips. It reports what the application delegate reacts to — resizes, moves, a change of
// screen, the end of a live resize, entering and leaving full screen, changes of visibility
// (minimized, hidden, exposed) and closing.
#pragma once

#include <memory>

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "app/platform/Desktop.h"
#include "app/window/ResizeGrips.h"
#include "app/window/TankContent.h"

namespace ximo {

class AquariumWindow : public QWidget {
  Q_OBJECT

 public:
  explicit AquariumWindow(const Desktop& desktop);
  ~AquariumWindow() override;

  TankContent& content() const { return *content_; }
  // What the desktop does for this window: keeping it on top, on every desktop, its hints.
  DesktopWindow& desktop() const { return *desktop_; }
  // The current desktop's work area on the window's screen (1440 × 900 without a screen).
  QRect workArea() const;
  bool inLiveResize() const { return inLiveResize_; }
  // Sets the frame and remembers its size as the program's own; a size that differs from the
  // last one asked for (or kept) comes from elsewhere, e.g. the window manager.
  void setFrame(const QRect& frame);
  void keepCurrentSize() { ownSize_ = size(); }
  bool sizeIsOwn() const { return ownSize_.isEmpty() || size() == ownSize_; }
  // Minimized, hidden or covered: nothing of the tank can be seen.
  bool isOccluded() const;
  // Whether full screen needs the window manager's word, and whether it gave it.
  bool fullScreenNeedsConfirmation() const { return desktop_->fullScreenNeedsConfirmation(); }
  bool fullScreenConfirmed() const { return desktop_->fullScreenConfirmed(); }
  // The frame where the window manager has it while the primary button is held (a move in
  // progress, which Qt reports only at its end); nothing otherwise or where no one tells.
  std::optional<QRect> frameWhileButtonHeld() const;

 signals:
  void resized();
  void moved();
  void screenChanged();
  void liveResizeEnded();
  void fullScreenChanged(bool fullScreen);
  void occlusionChanged();
  void closing();
  // The window manager changed the window's state (hidden, full screen).
  void windowManagerStateChanged();
  // The pointer entered or left the window (its grips and content alike).
  void pointerCrossedFrame();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchWindowHandle();
  // Emits occlusionChanged when the window became visible or stopped being visible.
  void checkOcclusion();
  void keepSizeHints();

  TankContent* content_;
  const Desktop& desktopBackend_;
  std::unique_ptr<DesktopWindow> desktop_;
  QList<ResizeGrip*> grips_;
  bool inLiveResize_ = false;
  QSize ownSize_;
  QPointer<QWindow> watchedHandle_;  // the native window's handle, new when Qt re-creates it
  bool occluded_ = true;
};

}  // namespace ximo
