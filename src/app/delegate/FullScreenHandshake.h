// The full-screen handshake with the window manager: Qt takes a request for full screen as done
// at once, but on X11 only the window manager's state says so. A request it has not confirmed
// within the deadline failed: the window goes back to normal and the failure is reported.
#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

namespace ximo {

class AquariumWindow;

class FullScreenHandshake : public QObject {
 public:
  static constexpr int deadlineMs = 2500;  // for the window manager to take the window

  // `willEnter` runs before the window asks for full screen, `failed` after it was taken back.
  FullScreenHandshake(AquariumWindow& window, std::function<void()> willEnter,
                      std::function<void()> failed, int deadline = deadlineMs);

  // Leaves full screen, or asks for it.
  void toggle();
  bool awaitingConfirmation() const { return deadline_.isActive(); }

 private:
  AquariumWindow& window_;
  std::function<void()> willEnter_;
  std::function<void()> failed_;
  QTimer deadline_;
};

}  // namespace ximo
