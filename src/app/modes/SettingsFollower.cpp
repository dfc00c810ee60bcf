// SettingsFollower: file and folder watch, a settling timer, the store's re-read.
#include "app/modes/SettingsFollower.h"

#include <QDir>
#include <QFileInfo>

namespace ximo {

namespace {

// Long enough to take a burst of saves (a dragged slider) as one, short enough to feel live.
constexpr int settleMilliseconds = 200;

}  // namespace

SettingsFollower::SettingsFollower(AquariumStore& store, QObject* parent)
    : QObject(parent),
      store_(store),
      file_(QString::fromStdString(store.preferences().filePath())) {
  settle_.setSingleShot(true);
  settle_.setInterval(settleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, [this] {
    watch();  // a file renamed into place is a new one
    store_.reload();
  });
  const auto changed = [this] { settle_.start(); };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
  QDir().mkpath(
      QFileInfo(file_).absolutePath());  // a folder that is not there yet cannot be watched
  watch();
}

void SettingsFollower::watch() {
  const QString folder = QFileInfo(file_).absolutePath();
  if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
  if (!watcher_.files().contains(file_) && QFileInfo::exists(file_)) watcher_.addPath(file_);
}

}  // namespace ximo
