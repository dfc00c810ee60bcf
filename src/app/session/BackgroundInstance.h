// The live desktop background runs as a process of its own beside the tank, one per user and
// display: it holds a lock file in the user's runtime directory for its whole life. The tank's
// menu item asks whether it runs, starts it (`ximo --background`) or stops it (SIGTERM to the
// lock's owner).
#pragma once

#include <memory>

#include <QLockFile>
#include <QString>

namespace ximo {

class BackgroundInstance {
 public:
  // Beside the tank's own socket, named for the display.
  static QString lockPath();

  // Takes the background for this process: false when another background holds it. A lock of a
  // background that has died is taken over. Needs no application.
  bool claim();

  // Whether a background runs (for this user and display).
  static bool running();
  // Starts `program --background` detached; true when it started.
  static bool start(const QString& program);
  // Asks the running background to end; true when there was one to ask.
  static bool stop();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace ximo
