// The autostart entry: where it lives, what it says, writing and removing it. The entry is written
// to a temporary file beside it and renamed into place, so a link standing at its name is
// replaced, never followed.
#include "app/rules/LoginStart.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace ximo {
namespace {

// One Exec argument: double-quoted with ", `, $ and \ escaped, then the value's own escapes
// (a backslash written twice, a percent sign written twice so it is no field code).
QString quotedExecArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return u'"' + quoted + u'"';
}

}  // namespace

QString loginStartPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/ximo.desktop");
}

bool startsAtLogin() {
  return QFileInfo::exists(loginStartPath());
}

QString loginStartEntry(const QString& program) {
  for (const QChar c : program) {
    if (c.category() == QChar::Other_Control) return {};
  }
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=汐沫\n"
             "Comment=登录时打开桌面鱼缸\n"
             "Exec=%1\n"
             "Icon=ximo\n"
             "Terminal=false\n")
      .arg(quotedExecArgument(program));
}

std::optional<QString> setStartsAtLogin(bool on, const QString& program) {
  const QString path = loginStartPath();
  if (!on) {
    const QFileInfo entry(path);
    if ((!entry.exists() && !entry.isSymLink()) || QFile::remove(path)) return std::nullopt;
    return QStringLiteral("无法删除登录启动项 %1。").arg(path);
  }
  const QString entry = loginStartEntry(program);
  if (entry.isEmpty()) return QStringLiteral("程序路径 %1 无法写入登录启动项。").arg(program);
  const QString folder = QFileInfo(path).path();
  QTemporaryFile file(folder + QStringLiteral("/.ximo.desktop.XXXXXX"));
  const QByteArray bytes = entry.toUtf8();
  if (!QDir().mkpath(folder) || !file.open() || file.write(bytes) != bytes.size() ||
      !file.flush() ||
      !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                           QFile::ReadOther) ||
      std::rename(QFile::encodeName(file.fileName()).constData(),
                  QFile::encodeName(path).constData()) != 0) {
    return QStringLiteral("无法写入登录启动项 %1。").arg(path);
  }
  file.setAutoRemove(false);  // it is the entry now
  return std::nullopt;
}

}  // namespace ximo
