// One tank per user and display. A launch first claims the instance, a lock file in the user's
// runtime directory, before it even connects to the display, and listens on a local socket beside
// it as soon as the application exists; a launch that finds the instance claimed asks the running
// tank over that socket to raise itself, and exits without ever touching the display.
#pragma once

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
  // The socket's path: in the user's runtime directory, named for the display (the Wayland one
  // when there is one, else the X one). The lock file is the same path ending in ".lock".
  static QString socketName();

  explicit SingleInstance(QObject* parent = nullptr);

  // Takes the instance for this process: true when this launch is the tank, false when another
  // running tank holds it. A lock of a tank that has died is taken over. Needs no application.
  bool claim();
  // Starts answering later launches; once the application exists, right after `claim`.
  void listen();
  // Asks the tank that holds the instance to raise itself, waiting while it is still starting
  // (a few seconds at most). True when it answered. Needs no application.
  static bool raiseRunning();
  // What a later launch's request does; requests are answered from the event loop.
  void onRaise(std::function<void()> raise);

 private:
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> raise_;
};

}  // namespace ximo
