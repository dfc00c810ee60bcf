// The instance lock and the local socket between the running tank and a later launch. The lock
// decides the race between launches that start together; the socket only carries the request.
#include "app/session/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

namespace ximo {

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray raiseRequest = "raise\n";

// A folder of this user's own that nobody else can write: made when missing.
bool privateFolder(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  ::mkdir(name.constData(), S_IRWXU);
  struct stat info {};
  return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Milliseconds left until `deadline`, for poll().
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

bool ready(int fd, short events, Clock::time_point deadline) {
  pollfd entry{.fd = fd, .events = events, .revents = 0};
  int result = 0;
  do {
    result = ::poll(&entry, 1, millisecondsUntil(deadline));
  } while (result < 0 && errno == EINTR);
  return result == 1 && (entry.revents & events) != 0;
}

// Sends the request over a connected socket and waits for any answer, until `deadline`.
bool requestRaise(int fd, Clock::time_point deadline) {
  if (!ready(fd, POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
  if (::send(fd, raiseRequest.constData(), std::size_t(raiseRequest.size()),
             MSG_NOSIGNAL | MSG_DONTWAIT) != raiseRequest.size())
    return false;
  // Wait for the answer, so the running tank has acted before this process exits.
  char byte = 0;
  return ready(fd, POLLIN, deadline) && ::read(fd, &byte, 1) == 1;
}

}  // namespace

QString SingleInstance::runtimeDirectory() {
  const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(given)) return given;
  return QDir::tempPath() + QStringLiteral("/ximo-runtime-%1").arg(::getuid());
}

QString SingleInstance::socketName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
  display.replace(QLatin1Char('/'), QLatin1Char('_'));
  return runtimeDirectory() + QStringLiteral("/ximo-tank") + display + QStringLiteral(".socket");
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::Claim SingleInstance::claim() {
  const QString directory = runtimeDirectory();
  if (!QDir::isAbsolutePath(qEnvironmentVariable("XDG_RUNTIME_DIR")) && !privateFolder(directory)) {
    problem_ = QStringLiteral("无法使用运行时文件夹 %1（不是本用户的私有文件夹）").arg(directory);
    return Claim::unusable;
  }
  lock_ = std::make_unique<QLockFile>(socketName() + QStringLiteral(".lock"));
  lock_->setStaleLockTime(0);  // held for the tank's whole life; only a dead owner's is stale
  if (lock_->tryLock(0)) return Claim::claimed;
  const QLockFile::LockError error = lock_->error();
  lock_.reset();
  if (error == QLockFile::LockFailedError) return Claim::heldByTank;
  problem_ = QStringLiteral("无法在运行时文件夹 %1 中创建锁文件%2")
                 .arg(directory, error == QLockFile::PermissionError ? "（权限不足）" : "");
  return Claim::unusable;
}

bool SingleInstance::listen() {
  const QString name = socketName();
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(name);  // we hold the lock: a socket there is a dead tank's
  if (!server_->listen(name)) {
    const QFileInfo standing(name);
    problem_ = QStringLiteral("无法在 %1 上接收再次启动的请求%2")
                   .arg(name, standing.exists() ? "（那里已有别的文件）" : "");
    server_.reset();
    return false;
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

bool SingleInstance::raiseRunning(std::chrono::milliseconds patience) {
  // A plain Unix socket, never blocking: QLocalServer listens on one, and this side runs before
  // any Qt application (and its event dispatcher) exists.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketName());
  if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));

  const auto deadline = Clock::now() + patience;
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EINPROGRESS) {
      const bool answered = requestRaise(fd, deadline);
      ::close(fd);
      return answered;
    }
    ::close(fd);
    // The winner of the race may not be listening yet, or its queue is full (EAGAIN).
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::min(std::chrono::milliseconds(50),
                                         std::chrono::milliseconds(millisecondsUntil(deadline))));
  }
}

void SingleInstance::onRaise(std::function<void()> raise) {
  raise_ = std::move(raise);
}

}  // namespace ximo
