// The local socket between a running tank and a later launch.
#include "app/SingleInstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ximo {

namespace {

const QByteArray raiseRequest = "raise\n";
constexpr int timeoutMs = 1000;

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

bool SingleInstance::raiseRunning() {
  QLocalSocket socket;
  socket.connectToServer(socketName());
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(raiseRequest);
  socket.waitForBytesWritten(timeoutMs);
  // Wait for the answer, so the running tank has acted before this process exits.
  socket.waitForReadyRead(timeoutMs);
  return true;
}

bool SingleInstance::listen(std::function<void()> raise) {
  raise_ = std::move(raise);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketName())) {
    QLocalServer::removeServer(socketName());  // left behind by a tank that crashed
    if (!server_->listen(socketName())) return false;
  }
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

}  // namespace ximo
