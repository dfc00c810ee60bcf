// Keeps a store that writes nothing in step with the saves another process makes: a watch on the
// domain file and on its folder (a save renames a temporary file over the old one, which ends a
// watch on the file alone), and one re-read a short while after the last change of a burst. It
// waits on the file system's events alone, so a tank that draws nothing costs nothing here.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "model/AquariumStore.h"

namespace ximo {

class SettingsFollower : public QObject {
  Q_OBJECT

 public:
  explicit SettingsFollower(AquariumStore& store, QObject* parent = nullptr);

 private:
  void watch();

  AquariumStore& store_;
  QString file_;
  QFileSystemWatcher watcher_;
  QTimer settle_;  // one shot, restarted by every change
};

}  // namespace ximo
