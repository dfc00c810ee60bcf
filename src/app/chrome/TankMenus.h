// The tank's two menus ("汐沫" and "鱼缸") with their shortcuts. The same actions are added to
// the tank window (so every shortcut works while it has focus), to a menu bar that the desktop
// shows as a global menu where it has one, to a tray icon where a tray exists, and to a popup
// that holds both menus, for the chrome's menu button. Titles and check marks are validated from
// the store (and the autostart entry and the running background) once whenever a menu opens (a
// menu inside the popup or the tray's menu with it) and whenever an action is triggered.
#pragma once

#include <memory>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QSystemTrayIcon>

#include "app/chrome/TankCommands.h"
#include "model/AquariumStore.h"

namespace ximo {

class TankMenus : public QObject {
  Q_OBJECT

 public:
  TankMenus(const AquariumStore& store, const TankCommands& commands, QObject* parent = nullptr);
  ~TankMenus() override;

  // Adds every action to the window, so that its shortcuts work there.
  void addActionsTo(QWidget& window) const;
  // A global menu bar and a tray icon where the desktop offers them.
  void installGlobalMenus(const QIcon& trayIcon);
  // Sets the titles and check marks from the store.
  void validate();

  QMenu& applicationMenu() const { return *applicationMenu_; }
  QMenu& tankMenu() const { return *tankMenu_; }
  QMenu& popupMenu() const { return *popupMenu_; }
  QAction& settingsAction() const { return *settings_; }
  QAction& startAtLoginAction() const { return *startAtLogin_; }
  QAction& backgroundAction() const { return *background_; }
  QAction& hideAction() const { return *hide_; }
  QAction& quitAction() const { return *quit_; }
  QAction& showTankAction() const { return *showTank_; }
  QAction& pauseAction() const { return *pause_; }
  QAction& fullScreenAction() const { return *fullScreen_; }
  QAction& feedAction() const { return *feed_; }
  QAction& swimAction() const { return *swim_; }
  QAction& pinAction() const { return *pin_; }
  QSystemTrayIcon* trayIcon() const { return tray_; }

 private:
  QAction* makeAction(const QString& title, const QList<QKeySequence>& shortcuts,
                      const std::function<void()>& command);
  // Writes or removes the autostart entry, telling the user when that fails.
  void toggleStartAtLogin();
  void toggleBackground();

  const AquariumStore& store_;
  std::unique_ptr<QMenu> applicationMenu_, tankMenu_, popupMenu_, trayMenu_;
  std::unique_ptr<QMenuBar> menuBar_;
  QAction *settings_, *startAtLogin_, *background_, *hide_, *quit_, *showTank_, *pause_,
      *fullScreen_, *feed_, *swim_, *pin_;
  QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace ximo
