// The instance lock and the local socket between the running tank and a later launch. The lock
// decides the race between launches that start together; the socket only carries the request.
#include "app/session/SingleInstance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ximo {

namespace {

const QByteArray raiseRequest = "raise\n";
// How long a losing launch keeps trying to reach a winner that is still starting.
constexpr auto handOverPatience = std::chrono::seconds(5);

}  // namespace

QString SingleInstance::socketName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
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
  if (lock_->tryLock(0)) return true;
  lock_.reset();
  return false;
}

void SingleInstance::listen() {
  const QString name = socketName();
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
}

bool SingleInstance::raiseRunning() {
  // A plain Unix socket: QLocalServer listens on one, and this side runs before any Qt
  // application (and its event dispatcher) exists.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketName());
  if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));

  const auto deadline = std::chrono::steady_clock::now() + handOverPatience;
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      bool answered = ::send(fd, raiseRequest.constData(), std::size_t(raiseRequest.size()),
                             MSG_NOSIGNAL) == raiseRequest.size();
      // Wait for the answer, so the running tank has acted before this process exits.
      pollfd reply{.fd = fd, .events = POLLIN, .revents = 0};
      const int patience = int(handOverPatience / std::chrono::milliseconds(1));
      char byte = 0;
      answered = answered && ::poll(&reply, 1, patience) == 1 && ::read(fd, &byte, 1) == 1;
      ::close(fd);
      return answered;
    }
    ::close(fd);
    // The winner of the race may not be listening yet.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void SingleInstance::onRaise(std::function<void()> raise) {
  raise_ = std::move(raise);
}

}  // namespace ximo
