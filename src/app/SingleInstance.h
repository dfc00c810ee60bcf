// One tank per user and display: the first process listens on a local socket named for the user
// and the display; a later launch tells it to raise its tank and then exits.
#pragma once

#include <functional>
#include <memory>

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace ximo {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // The socket's path: in the user's runtime directory, named for the display.
  static QString socketName();

  explicit SingleInstance(QObject* parent = nullptr);

  // True when another tank is running and has been asked to raise itself.
  bool raiseRunning();
  // Starts answering later launches by calling `raise`. False when it cannot listen.
  bool listen(std::function<void()> raise);

 private:
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> raise_;
};

}  // namespace ximo
