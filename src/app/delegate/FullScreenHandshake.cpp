// The full-screen request and its confirmation by the window manager.
#include "app/delegate/FullScreenHandshake.h"

#include "app/window/AquariumWindow.h"

namespace ximo {

FullScreenHandshake::FullScreenHandshake(AquariumWindow& window, std::function<void()> willEnter,
                                         std::function<void()> failed, int deadline)
    : window_(window), willEnter_(std::move(willEnter)), failed_(std::move(failed)) {
  deadline_.setSingleShot(true);
  deadline_.setInterval(deadline);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    if (window_.fullScreenConfirmed()) return;
    // Qt took the request as done: take its state back.
    window_.showNormal();
    failed_();
  });
  connect(&window_, &AquariumWindow::windowManagerStateChanged, this, [this] {
    if (window_.fullScreenConfirmed()) deadline_.stop();
  });
}

void FullScreenHandshake::toggle() {
  if (window_.isFullScreen()) {
    window_.showNormal();
    return;
  }
  willEnter_();
  window_.showFullScreen();
  if (window_.fullScreenNeedsConfirmation() && !window_.fullScreenConfirmed()) deadline_.start();
}

}  // namespace ximo
