// SIGTERM, SIGINT and SIGHUP end the event loop: the handler only writes a byte into a pipe, and
// the loop reads it and quits, so the process leaves through its destructors (the GL objects
// freed, the windows destroyed) instead of dying where it stood.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ximo {

class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; the application object must exist.
  TerminationSignal();
  ~TerminationSignal() override;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ximo
