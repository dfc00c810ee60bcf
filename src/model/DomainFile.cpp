// Domain files in QSettings' INI layout. QSettings parses and formats them, but only on private
// temporary files: Qt keeps a per-process cache of the files it has seen and waits on their locks,
// so the domain's own file is read, locked and replaced by this code alone.
#include "model/DomainFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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
    const std::string bytes = readWholeFile(path.toStdString(), fileLimit::settings);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

// A private temporary file `folder`/.`name`.XXXXXX, left in place.
std::optional<QString> temporaryFile(const QString& folder, const QString& name) {
  QTemporaryFile file(folder + "/." + name + ".XXXXXX");
  file.setAutoRemove(false);
  if (!file.open()) return std::nullopt;
  return file.fileName();
}

// The reader's private copies in the shared temporary folder carry the reader's process id, so
// that those of a reader that died can be told from a live one's.
QString readCopyName() {
  return QStringLiteral("ximo-read.%1").arg(::getpid());
}

// The file at `path`, not followed if it is a link; nothing when there is none.
std::optional<struct stat> fileStatus(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return info;
}

// The lines of an INI file that QSettings can read, with a leading UTF-8 byte order mark dropped:
// blank lines, comments, section headers, `key=value` lines and the lines a trailing backslash
// continues. A line that is no valid UTF-8 or holds a control character is none of them.
QByteArray iniLines(QByteArray bytes, int& skipped) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const auto plainText = [](const QByteArray& line) {
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    }
    return QString::fromUtf8(line).toUtf8() == line;
  };
  QByteArray kept;
  bool continued = false;
  for (const QByteArray& line : bytes.split('\n')) {
    const QByteArray text = line.trimmed();
    const bool part =
        plainText(text) && (continued || text.isEmpty() || text.startsWith(';') ||
                            text.contains('=') || (text.startsWith('[') && text.contains(']')));
    continued = part && text.endsWith('\\');
    if (!part) {
      ++skipped;
      continue;
    }
    kept += text + '\n';
  }
  return kept;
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

  Contents contents;
  const QByteArray ini = iniLines(*bytes, contents.skippedLines);
  const std::optional<QString> copy = temporaryFile(QDir::tempPath(), readCopyName());
  if (!copy) return {.values = {}, .unreadable = true};
  {
    QFile file(*copy);
    if (file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size()) {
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
  // A file of nothing but lines that are no INI is no domain file.
  if (contents.skippedLines > 0 && contents.values.isEmpty()) contents.unreadable = true;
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

  // The temporary file exists only while its writer holds the lock, so any other one found under
  // the lock is a dead writer's.
  const QString lockPath = path + ".lock";
  QLockFile lock(lockPath);
  if (auto problem = takeLock(lock, lockPath)) return problem;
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
  if (std::rename(QFile::encodeName(*temporary).constData(), QFile::encodeName(path).constData()) !=
      0) {
    const int cause = errno;
    QFile::remove(*temporary);
    return QStringLiteral("无法替换设置文件 %1（%2）").arg(path, detail(cause));
  }
  return std::nullopt;
}

std::optional<QString> setAside(const QString& path) {
  const std::optional<struct stat> original = fileStatus(path);
  if (!original) return std::nullopt;
  const std::optional<QByteArray> bytes = fileBytes(path);
  for (int n = 0; n < 1000; ++n) {
    const QString aside = path + ".corrupt" + (n == 0 ? QString() : "." + QString::number(n));
    const QByteArray asideName = QFile::encodeName(aside);
    if (!bytes) {
      // Unreadable, so moved whole: a rename needs only the folder, and never replaces a copy.
      if (!S_ISREG(original->st_mode)) return std::nullopt;
      if (::renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                      asideName.constData(), RENAME_NOREPLACE) == 0)
        return aside;
      if (errno != EEXIST) return std::nullopt;
      continue;
    }
    const int fd = ::open(asideName.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      const bool copied =
          ::fchmod(fd, original->st_mode & 0777) == 0 &&
          ::write(fd, bytes->constData(), std::size_t(bytes->size())) == bytes->size();
      if (::close(fd) == 0 && copied) return aside;
      ::unlink(asideName.constData());
      return std::nullopt;
    }
    if (errno != EEXIST) return std::nullopt;  // the folder takes no new file
    if (fileBytes(aside) == bytes) return aside;
  }
  return std::nullopt;
}

QString keptUnreadable(const QString& path) {
  return QStringLiteral("设置文件 %1 无法读取，为保留它暂不保存").arg(path);
}

std::optional<QString> keepBeforeReplacing(const QString& path) {
  if (!fileStatus(path)) return std::nullopt;
  if (!read(path).unreadable && setAside(path)) return std::nullopt;
  return keptUnreadable(path);
}

void removeLeftovers(const QString& path) {
  const QString lockPath = path + ".lock";
  QLockFile lock(lockPath);
  if (clearBogusLock(lockPath) || !lock.tryLock(0)) return;
  const QString name = QFileInfo(path).fileName();
  const auto remove = [](const QString& folder, const QStringList& patterns,
                         const std::function<bool(const QString&)>& dead) {
    QDirIterator entries(folder, patterns, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
      const QString file = entries.next();
      const std::optional<struct stat> info = fileStatus(file);
      if (info && S_ISREG(info->st_mode) && info->st_uid == ::getuid() && dead(file))
        QFile::remove(file);
    }
  };
  // Beside the domain file: every temporary file, with the save file and lock that QSettings made
  // for it, as no writer holds one outside the lock.
  const QString temporary = "." + name + ".??????";
  remove(QFileInfo(path).absolutePath(), {temporary, temporary + ".??????", temporary + ".lock"},
         [](const QString&) { return true; });
  // In the temporary folder: the copies of readers whose process has ended.
  remove(QDir::tempPath(), {QStringLiteral(".ximo-read.*")}, [](const QString& file) {
    bool number = false;
    const pid_t reader = QFileInfo(file).fileName().section('.', 2, 2).toInt(&number);
    return number && reader > 0 && ::kill(reader, 0) != 0 && errno == ESRCH;
  });
}

}  // namespace ximo::domainfile
