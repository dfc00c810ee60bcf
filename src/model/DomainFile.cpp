// Domain files in QSettings' INI layout. QSettings parses and formats them, but only on private
// temporary files: Qt keeps a per-process cache of the files it has seen and waits on their locks,
// so the domain's own file is read, locked and replaced by this code alone.
#include "model/DomainFile.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryFile>

#include "files/FileContents.h"

namespace ximo::domainfile {

namespace {

using namespace std::chrono_literals;

// How long a write keeps trying for a lock that a live process holds.
constexpr auto lockPatience = 2s;
// A lock file that names no owner is stale once it is this old: a live writer fills it in at once.
constexpr qint64 ownerlessLockMs = 1000;

QString detail(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<QByteArray> fileBytes(const QString& path) {
  try {
    const std::string bytes = readWholeFile(path.toStdString());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

// A private temporary file beside `path` (or in the temporary folder), left in place.
std::optional<QString> temporaryFile(const QString& folder, const QString& name) {
  QTemporaryFile file(folder + "/." + name + ".XXXXXX");
  file.setAutoRemove(false);
  if (!file.open()) return std::nullopt;
  return file.fileName();
}

// Moves aside what stands in the lock's place without owning it: an empty folder, or a lock file
// that names no owner and is not new. A lock of a process that has died QLockFile removes itself.
std::optional<QString> clearBogusLock(const QString& lockPath) {
  const QFileInfo info(lockPath);
  if (!info.exists()) return std::nullopt;
  if (info.isDir()) {
    if (QDir().rmdir(lockPath)) return std::nullopt;
    return QStringLiteral("锁文件 %1 的位置上是一个文件夹").arg(lockPath);
  }
  if (!info.isFile()) return QStringLiteral("锁文件 %1 的位置上不是普通文件").arg(lockPath);
  if (info.lastModified().msecsTo(QDateTime::currentDateTime()) > ownerlessLockMs) {
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!probe.getLockInfo(&pid, &host, &application)) QFile::remove(lockPath);
  }
  return std::nullopt;
}

std::optional<QString> takeLock(QLockFile& lock, const QString& lockPath) {
  const auto deadline = std::chrono::steady_clock::now() + lockPatience;
  for (;;) {
    if (auto problem = clearBogusLock(lockPath)) return problem;
    if (lock.tryLock(0)) return std::nullopt;
    if (lock.error() == QLockFile::PermissionError) {
      return QStringLiteral("无法在设置文件夹中创建锁文件 %1（权限不足）").arg(lockPath);
    }
    if (lock.error() == QLockFile::UnknownError) {
      return QStringLiteral("无法创建锁文件 %1").arg(lockPath);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return QStringLiteral("设置文件被另一个进程锁定（%1）").arg(lockPath);
    }
    std::this_thread::sleep_for(10ms);
  }
}

bool diskFull(const QString& folder) {
  struct statvfs info {};
  return ::statvfs(QFile::encodeName(folder).constData(), &info) == 0 && info.f_bavail == 0;
}

// Formats `values` into the (empty) file at `path`.
bool format(const QString& path, const QVariantMap& values) {
  QSettings settings(path, QSettings::IniFormat);
  for (auto entry = values.begin(); entry != values.end(); ++entry) {
    settings.setValue(entry.key(), entry.value());
  }
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

Contents read(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  if (!info.isFile()) return {.values = {}, .unreadable = true};
  const std::optional<QByteArray> bytes = fileBytes(path);
  if (!bytes) return {.values = {}, .unreadable = true};
  if (bytes->isEmpty()) return {};

  const std::optional<QString> copy = temporaryFile(QDir::tempPath(), QStringLiteral("ximo-read"));
  if (!copy) return {.values = {}, .unreadable = true};
  Contents contents;
  {
    QFile file(*copy);
    if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size()) {
      file.close();
      QSettings settings(*copy, QSettings::IniFormat);
      for (const QString& key : settings.allKeys())
        contents.values.insert(key, settings.value(key));
      // What QSettings makes of a file it cannot parse is junk: none of it is kept.
      contents.unreadable = settings.status() != QSettings::NoError;
    } else {
      contents.unreadable = true;
    }
  }
  QFile::remove(*copy);
  if (contents.unreadable) contents.values.clear();
  return contents;
}

std::optional<QString> write(const QString& path, const QVariantMap& values) {
  const QFileInfo target(path);
  const QString folder = target.absolutePath();
  std::error_code error;
  std::filesystem::create_directories(folder.toStdString(), error);
  if (error) {
    return QStringLiteral("无法创建设置文件夹 %1（%2）")
        .arg(folder, QString::fromLocal8Bit(error.message()));
  }
  if (target.exists() && !target.isFile()) {
    return QStringLiteral("设置文件 %1 的位置上不是普通文件").arg(path);
  }

  const std::optional<QString> temporary = temporaryFile(folder, target.fileName());
  if (!temporary) {
    const int cause = errno;
    return QStringLiteral("无法在设置文件夹 %1 中写入（%2）").arg(folder, detail(cause));
  }
  if (!format(*temporary, values)) {
    QFile::remove(*temporary);
    return diskFull(folder) ? QStringLiteral("磁盘已满，无法写入 %1").arg(path)
                            : QStringLiteral("无法写入设置文件 %1").arg(path);
  }

  const QString lockPath = path + ".lock";
  QLockFile lock(lockPath);
  if (auto problem = takeLock(lock, lockPath)) {
    QFile::remove(*temporary);
    return problem;
  }
  if (std::rename(QFile::encodeName(*temporary).constData(), QFile::encodeName(path).constData()) !=
      0) {
    const int cause = errno;
    QFile::remove(*temporary);
    return QStringLiteral("无法替换设置文件 %1（%2）").arg(path, detail(cause));
  }
  return std::nullopt;
}

std::optional<QString> setAside(const QString& path) {
  const std::optional<QByteArray> bytes = fileBytes(path);
  if (!bytes) return std::nullopt;
  for (int n = 0; n < 1000; ++n) {
    const QString aside = path + ".corrupt" + (n == 0 ? QString() : "." + QString::number(n));
    QFile file(aside);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (file.write(*bytes) == bytes->size() && file.flush()) return aside;
      file.remove();
      return std::nullopt;
    }
    if (!QFileInfo::exists(aside)) return std::nullopt;  // the folder takes no new file
    if (fileBytes(aside) == bytes) return aside;
  }
  return std::nullopt;
}

}  // namespace ximo::domainfile
