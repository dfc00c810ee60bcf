// One tank per user and display. A launch first claims the instance, a lock file in the user's
// runtime directory, before it even connects to the display, and listens on a local socket beside
// it as soon as the application exists; a launch that finds the instance claimed asks the running
// tank over that socket to raise itself, and exits without ever touching the display. A runtime
// directory that takes no lock is told apart from a running tank: the launch runs without the
// single instance and says so.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace ximo {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // The user's runtime directory: XDG_RUNTIME_DIR when it is an absolute path (anything else
  // counts as unset), otherwise a private folder in the temporary folder.
  static QString runtimeDirectory();
  // The socket's path: in the runtime directory, named for the display (the Wayland one when
  // there is one, else the X one). The lock file is the same path ending in ".lock".
  static QString socketName();

  explicit SingleInstance(QObject* parent = nullptr);

  enum class Claim {
    claimed,     // this launch is the tank
    heldByTank,  // another running tank holds it (a dead tank's lock is taken over)
    unusable,    // no lock can be made there: `problem` says why
  };
  // Takes the instance for this process. Needs no application.
  Claim claim();
  // Starts answering later launches; once the application exists, right after `claim`. False
  // when nothing can listen at the socket's path: `problem` says why.
  bool listen();
  // Why the last claim or listen failed, in Chinese.
  const QString& problem() const { return problem_; }

  // Asks the tank that holds the instance to raise itself, waiting while it is still starting.
  // Every step (reaching it, sending, its answer) ends within `patience` in all. True when it
  // answered. Needs no application.
  static bool raiseRunning(std::chrono::milliseconds patience = handOverPatience);
  // What a later launch's request does; requests are answered from the event loop.
  void onRaise(std::function<void()> raise);

  static constexpr std::chrono::milliseconds handOverPatience{8000};

 private:
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> raise_;
  QString problem_;
};

}  // namespace ximo
