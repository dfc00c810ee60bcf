// The background's lock, and what the tank does with it.
#include "app/session/BackgroundInstance.h"

#include <signal.h>

#include <QProcess>

#include "app/session/SingleInstance.h"

namespace ximo {

namespace {

// The owner of a held lock that is a background of ours; nothing when none holds it.
std::optional<qint64> owner() {
  QLockFile probe(BackgroundInstance::lockPath());
  probe.setStaleLockTime(0);
  if (probe.tryLock(0)) return std::nullopt;  // free (and freed again when the probe goes)
  qint64 pid = 0;
  QString host, application;
  if (!probe.getLockInfo(&pid, &host, &application) || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

QString BackgroundInstance::lockPath() {
  QString path = SingleInstance::socketName();
  path.replace(QStringLiteral("/ximo-tank"), QStringLiteral("/ximo-background"));
  return path.replace(QStringLiteral(".socket"), QStringLiteral(".lock"));
}

bool BackgroundInstance::claim() {
  lock_ = std::make_unique<QLockFile>(lockPath());
  lock_->setStaleLockTime(0);  // only a dead owner's lock is stale
  if (lock_->tryLock(0)) return true;
  lock_.reset();
  return false;
}

bool BackgroundInstance::running() {
  return owner().has_value();
}

bool BackgroundInstance::start(const QString& program) {
  return QProcess::startDetached(program, {QStringLiteral("--background")});
}

bool BackgroundInstance::stop() {
  const auto pid = owner();
  return pid && ::kill(static_cast<pid_t>(*pid), SIGTERM) == 0;
}

}  // namespace ximo
