// A mode's application: display, GL format, Qt, signals, failures.
#include "app/modes/ModeApplication.h"

#include <iostream>

#include <QApplication>

#include "app/delegate/ApplicationSetup.h"
#include "app/modes/TerminationSignal.h"
#include "app/platform/DisplayConnection.h"
#include "app/platform/PlatformChoice.h"

namespace ximo {

// Sets up a mode's process in the order Qt needs and runs `body` innermost, so whatever `body`
// holds locally is destroyed before the application object.
int runModeApplication(int argc, char** argv, const std::function<int(QApplication&)>& body) {
  if (!prepareDisplay(argc, argv)) {
    std::cerr << noDisplayMessage << '\n';
    return 1;
  }
  prepareApplication();
  QApplication application(argc, argv);
  setUpApplication(application);
  TerminationSignal termination;
  // Covers `body` alone: an exception from the set-up above is not caught here.
  try {
    return body(application);
  } catch (const std::exception& error) {
    std::cerr << failureMessage(error).toStdString() << '\n';
    return 1;
  }
}

}  // namespace ximo
