// A monitor's background window: its type, stacking, desktops, geometry and playback.
#include "app/modes/BackgroundWindow.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>

#include "app/platform/DesktopBackground.h"

namespace ximo {

// Covers one monitor with a scene and switches its drawing on and off. The constructor's order
// matters: flags, screen and geometry are set before the window is marked and attached, and the
// event filter is in place before show(), so the first Show and Expose events already reach
// refresh(). Afterwards window events and desktop state changes both lead to refresh(), which
// works out the answer anew from current state.
BackgroundWindow::BackgroundWindow(ModeTank& tank, const Desktop& desktop, QScreen& screen,
                                   std::function<bool()> mayDraw)
    : screen_(&screen), mayDraw_(std::move(mayDraw)), scene_(tank, true) {
  scene_.setWindowTitle(QStringLiteral("汐沫"));
  scene_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                        Qt::WindowDoesNotAcceptFocus);
  scene_.setScreen(&screen);  // before the native window: another X screen is another root
  fitScreen();
  markAsDesktopBackground(scene_);
  desktopWindow_ = desktop.attach(scene_);
  connect(desktopWindow_.get(), &DesktopWindow::stateChanged, this, &BackgroundWindow::refresh);
  scene_.windowHandle()->installEventFilter(this);
  connect(&screen, &QScreen::geometryChanged, this, &BackgroundWindow::fitScreen);
  scene_.show();
  desktopWindow_->showOnAllDesktops(true);
}

BackgroundWindow::~BackgroundWindow() {
  // desktopWindow_ is declared after scene_ and so destroyed first; a Hide event from the closing
  // window would otherwise reach refresh() and use it.
  if (QWindow* window = scene_.windowHandle()) window->removeEventFilter(this);
}

void BackgroundWindow::fitScreen() {
  // screen_ becomes null once the QScreen is destroyed.
  if (screen_) scene_.setGeometry(screen_->geometry());
}

void BackgroundWindow::refresh() {
  const QWindow* window = scene_.windowHandle();
  const bool seen = scene_.isVisible() && window && window->isExposed() &&
                    !desktopWindow_->covered() && !desktopWindow_->hidden();
  scene_.setDrawing(seen && mayDraw_());
}

bool BackgroundWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Expose || type == QEvent::Show || type == QEvent::Hide) refresh();
  return QObject::eventFilter(watched, event);
}

}  // namespace ximo
