// The instance lock and the local socket between the running tank and a later launch. The lock
// decides the race between launches that start together; the socket only carries the request.
#include "app/SingleInstance.h"

#include <chrono>
#include <thread>

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ximo {

namespace {

const QByteArray raiseRequest = "raise\n";
constexpr int answerTimeoutMs = 1000;
// How long a losing launch keeps trying to reach a winner that is still starting.
constexpr auto handOverPatience = std::chrono::seconds(5);

}  // namespace

QString SingleInstance::socketName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (QGuiApplication::platformName() == QStringLiteral("xcb") || display.isEmpty()) {
    display = qEnvironmentVariable("DISPLAY");
  }
  display.replace(QLatin1Char('/'), QLatin1Char('_'));
  // The runtime directory is the user's own (XDG_RUNTIME_DIR, or a private folder in /tmp).
  QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (directory.isEmpty()) directory = QDir::tempPath();
  return directory + QStringLiteral("/ximo-tank") + display + QStringLiteral(".socket");
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

bool SingleInstance::claim() {
  const QString name = socketName();
  lock_ = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
  lock_->setStaleLockTime(0);  // held for the tank's whole life; only a dead owner's is stale
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(name);  // we hold the lock: a socket there is a dead tank's
  server_->listen(name);
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->readAll().contains(raiseRequest.trimmed())) return;
        if (raise_) raise_();
        socket->write("ok\n");
        socket->flush();
      });
    }
  });
  return true;
}

bool SingleInstance::raiseRunning() {
  const auto deadline = std::chrono::steady_clock::now() + handOverPatience;
  for (;;) {
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (socket.waitForConnected(answerTimeoutMs)) {
      socket.write(raiseRequest);
      socket.waitForBytesWritten(answerTimeoutMs);
      // Wait for the answer, so the running tank has acted before this process exits.
      return socket.waitForReadyRead(handOverPatience / std::chrono::milliseconds(1));
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void SingleInstance::onRaise(std::function<void()> raise) {
  raise_ = std::move(raise);
}

}  // namespace ximo
