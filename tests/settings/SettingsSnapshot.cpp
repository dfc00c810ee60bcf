// Renders the settings panel for the documentation: ximo_settings_snapshot <directory> writes
// settings-freshwater.png and settings-marine.png, at twice the point size unless
// QT_SCALE_FACTOR says otherwise. The store lives on
// a scratch domain in a temporary configuration directory, so no real settings are touched.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "model/AquariumStore.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsPanel.h"
#include "settings/SettingsView.h"

namespace {

void save(QWidget& panel, const QString& path) {
  QCoreApplication::processEvents();
  const QPixmap picture = panel.grab();
  if (!picture.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));

  ximo::AquariumStore store(*ximo::Preferences::suite("snapshot"));
  store.setDisplayedWidth(820);
  QWidget tank;
  ximo::SettingsPanel panel(store, {}, XIMO_RESOURCE_DIR, {}, &tank);
  panel.present();
  save(panel, out.filePath("settings-freshwater.png"));

  store.update([](ximo::Configuration& marine) {
    marine.counts = {{"clownfish", 6}, {"blueTang", 2}, {"yellowTang", 3}, {"flameAngel", 1}};
    marine.habitat = ximo::Habitat::reef;
    marine.lighting = ximo::Lighting::day;
    marine.swimmer = true;
  });
  auto* tabs = panel.findChild<ximo::SegmentedControl*>();
  tabs->segment(int(ximo::FishGroup::marine))->click();
  save(panel, out.filePath("settings-marine.png"));
  return 0;
}
