// The commands of the tank that menus, titlebar buttons and window lights send; the application
// delegate fills them in. Each is optional: an unset command does nothing.
#pragma once

#include <functional>

namespace ximo {

struct TankCommands {
  std::function<void()> feedCenter;
  std::function<void()> pause;
  std::function<void()> swim;
  std::function<void()> pin;
  std::function<void()> settings;
  std::function<void()> showTank;
  std::function<void()> toggleFullScreen;
  std::function<void()> hide;  // minimizes the tank
  std::function<void()> quit;
  std::function<void()> close;  // the window's close button
};

// Runs a command if it is set.
inline void run(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace ximo
