// The launches of the screensaver and of the desktop background, beside the tank window's: no
// instance claim of the tank's, no menus, no chrome, no settings written.
#pragma once

namespace ximo {

// Runs `ximo --screensaver` until a termination signal or until its window goes away. Exit
// status 0, or 1 with one line on standard error (no display, no such window, no GPU).
int runScreensaver(int argc, char** argv);

// Runs `ximo --background` until a termination signal; a start that finds a background running
// exits 0 at once, before it connects to the display.
int runBackground(int argc, char** argv);

}  // namespace ximo
