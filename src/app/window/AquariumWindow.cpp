// The tank window and its notifications.
#include "app/window/AquariumWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/rules/WindowGeometry.h"

namespace ximo {

// Ties the frameless widget, its content, its resize grips and the desktop's handle for it
// together, and turns Qt events into signals for the application. Grips call back through hooks
// that set the frame and track the live resize. Visibility news arrives from the native handle,
// from window state changes and from the desktop object, and all of it goes through
// checkOcclusion, which emits only when the answer flips. The Desktop passed in is kept by
// reference and must outlive the window.
AquariumWindow::AquariumWindow(const Desktop& desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      content_(new TankContent(this)),
      desktopBackend_(desktop),
      desktop_(desktop.attach(*this)) {
  // Closing only hides the widget, so the object stays valid for its owner.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);

  const ResizeGrip::Hooks hooks{
      .began = [this] { inLiveResize_ = true; },
      .resize = [this](const QRect& frame) { setFrame(frame); },
      .ended =
          [this] {
            // Cleared before the signal, so that receivers asking inLiveResize() already get
            // false.
            inLiveResize_ = false;
            emit liveResizeEnded();
          },
  };
  connect(desktop_.get(), &DesktopWindow::stateChanged, this, [this] {
    checkOcclusion();
    emit windowManagerStateChanged();
  });
  keepSizeHints();
  for (Qt::Edges edges :
       {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
        Qt::Edges(Qt::BottomEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
        Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge}) {
    grips_.append(new ResizeGrip(edges, hooks, this));
  }
}

AquariumWindow::~AquariumWindow() {
  // The window is hidden after this destructor, when its desktop watch is gone already.
  if (watchedHandle_) watchedHandle_->disconnect(this);
}

std::optional<QRect> AquariumWindow::frameWhileButtonHeld() const {
  const auto position = desktop_->positionWhileButtonHeld();
  if (!position) return std::nullopt;
  // Only the position comes from the desktop; the size is the one Qt currently has.
  return QRect(*position, size());
}

QRect AquariumWindow::workArea() const {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  return screen ? desktopBackend_.workArea(*screen) : fallbackVisibleFrame.toRect();
}

void AquariumWindow::setFrame(const QRect& frame) {
  // Recorded before the geometry changes, because the resize event may be delivered inside
  // setGeometry and its receivers may ask sizeIsOwn().
  ownSize_ = frame.size();
  setGeometry(frame);
}

bool AquariumWindow::isOccluded() const {
  const QWindow* handle = windowHandle();
  // The handle is tested before it is used: a widget has no native window until it is created. The
  // desktop's covered and hidden states add what Qt's own flags may not show.
  return !isVisible() || isMinimized() || !handle || !handle->isExposed() || desktop_->covered() ||
         desktop_->hidden();
}

void AquariumWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  content_->setGeometry(rect());
  // The grips are placed after the content and raise themselves, so they stay on top of it and
  // receive the pointer.
  for (ResizeGrip* grip : grips_) grip->place(size());
  emit resized();
}

void AquariumWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  emit moved();
}

void AquariumWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const bool fullScreen = isFullScreen();
  // A full-screen window has no edges to drag, so the grips go away until it returns to a normal
  // state.
  for (ResizeGrip* grip : grips_) grip->setVisible(!fullScreen);
  keepSizeHints();
  emit fullScreenChanged(fullScreen);
  checkOcclusion();
}

void AquariumWindow::checkOcclusion() {
  const bool occluded = isOccluded();
  // The stored value starts as true, so the first time the window becomes visible counts as a
  // change.
  if (occluded == occluded_) return;
  occluded_ = occluded;
  emit occlusionChanged();
}

void AquariumWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  watchWindowHandle();
}

void AquariumWindow::watchWindowHandle() {
  QWindow* handle = windowHandle();
  // Showing the same handle again must not connect it twice, or each screen change would be
  // announced twice. A re-created handle differs and is watched afresh.
  if (!handle || handle == watchedHandle_) return;
  watchedHandle_ = handle;
  handle->installEventFilter(this);
  connect(handle, &QWindow::screenChanged, this, &AquariumWindow::screenChanged);
  connect(handle, &QWindow::visibilityChanged, this, &AquariumWindow::checkOcclusion);
}

void AquariumWindow::keepSizeHints() {
  // Full screen takes the screen's shape.
  desktop_->keepSizeHints(!isFullScreen());
}

bool AquariumWindow::eventFilter(QObject* watched, QEvent* event) {
  // The handle's exposed state is already updated when its expose event is delivered.
  if (watched == windowHandle() && event->type() == QEvent::Expose) checkOcclusion();
  // The event is only observed here and passes on to the window as usual.
  return QWidget::eventFilter(watched, event);
}

void AquariumWindow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  emit pointerCrossedFrame();
}

void AquariumWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit pointerCrossedFrame();
}

void AquariumWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closing();
}

}  // namespace ximo
