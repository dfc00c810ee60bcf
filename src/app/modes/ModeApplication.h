// The process around a mode: the display check, the GL set-up and the application object, the
// termination signals, and one line on standard error for a failure.
#pragma once

#include <functional>

class QApplication;

namespace ximo {

// Runs `body` inside a set-up application and returns its status; 1 with one line on standard
// error when there is no display or `body` throws.
int runModeApplication(int argc, char** argv, const std::function<int(QApplication&)>& body);

}  // namespace ximo
