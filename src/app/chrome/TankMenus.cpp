// Building, installing and validating the tank's menus.
#include "app/chrome/TankMenus.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/rules/LoginStart.h"
#include "app/rules/MenuValidation.h"
#include "app/session/BackgroundInstance.h"

namespace ximo {

TankMenus::TankMenus(const AquariumStore& store, const TankCommands& commands, QObject* parent)
    : QObject(parent),
      store_(store),
      applicationMenu_(std::make_unique<QMenu>()),
      tankMenu_(std::make_unique<QMenu>(QStringLiteral("鱼缸"))) {
  applicationMenu_->setTitle(QStringLiteral("汐沫"));

  // One settings action serves both menus: two actions with one shortcut would cancel each other.
  settings_ = makeAction(QStringLiteral("鱼缸设置…"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                         commands.settings);
  hide_ =
      makeAction(QStringLiteral("隐藏汐沫"), {QKeySequence(Qt::CTRL | Qt::Key_H)}, commands.hide);
  quit_ =
      makeAction(QStringLiteral("退出汐沫"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, commands.quit);
  startAtLogin_ = makeAction(QStringLiteral("登录时启动"), {}, [this] { toggleStartAtLogin(); });
  startAtLogin_->setCheckable(true);
  background_ = makeAction(QStringLiteral("设为桌面背景"), {}, [this] { toggleBackground(); });
  background_->setCheckable(true);
  applicationMenu_->addAction(settings_);
  applicationMenu_->addAction(startAtLogin_);
  applicationMenu_->addAction(background_);
  applicationMenu_->addSeparator();
  applicationMenu_->addAction(hide_);
  applicationMenu_->addAction(quit_);

  showTank_ = makeAction(QStringLiteral("显示鱼缸"), {QKeySequence(Qt::CTRL | Qt::Key_1)},
                         commands.showTank);
  pause_ =
      makeAction(QStringLiteral("暂停画面"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, commands.pause);
  QList<QKeySequence> fullScreenKeys{QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F)};
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::FullScreen)) {
    if (!fullScreenKeys.contains(key)) fullScreenKeys.append(key);
  }
  if (!fullScreenKeys.contains(QKeySequence(Qt::Key_F11))) fullScreenKeys.append(Qt::Key_F11);
  fullScreen_ = makeAction(QStringLiteral("进入全屏"), fullScreenKeys, commands.toggleFullScreen);
  feed_ = makeAction(QStringLiteral("投喂鱼群"), {QKeySequence(Qt::CTRL | Qt::Key_F)},
                     commands.feedCenter);
  swim_ =
      makeAction(QStringLiteral("自由泳特效"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, commands.swim);
  pin_ = makeAction(QStringLiteral("悬浮置顶"), {QKeySequence(Qt::CTRL | Qt::Key_T)}, commands.pin);
  swim_->setCheckable(true);
  pin_->setCheckable(true);
  for (QAction* action : {showTank_, pause_, fullScreen_, feed_, swim_, pin_, settings_}) {
    tankMenu_->addAction(action);
  }

  // Both menus as they stand, as in a menu bar: the settings item belongs to both, and one
  // action appears only once in a menu.
  popupMenu_ = std::make_unique<QMenu>();
  popupMenu_->addMenu(applicationMenu_.get());
  popupMenu_->addMenu(tankMenu_.get());

  // Each opening validates once: a menu opened inside the popup or the tray's menu, which
  // validated as it opened, is not validated again.
  connect(popupMenu_.get(), &QMenu::aboutToShow, this, &TankMenus::validate);
  for (QMenu* menu : {applicationMenu_.get(), tankMenu_.get()}) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
      if (!popupMenu_->isVisible() && !(trayMenu_ && trayMenu_->isVisible())) validate();
    });
  }
  validate();
}

TankMenus::~TankMenus() {
  delete tray_;
}  // before the menu it shows

QAction* TankMenus::makeAction(const QString& title, const QList<QKeySequence>& shortcuts,
                               const std::function<void()>& command) {
  auto* action = new QAction(title, this);
  action->setShortcuts(shortcuts);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [this, command] {
    validate();
    run(command);
  });
  return action;
}

void TankMenus::addActionsTo(QWidget& window) const {
  window.addActions(applicationMenu_->actions());
  for (QAction* action : tankMenu_->actions()) {
    if (action != settings_) window.addAction(action);
  }
}

void TankMenus::installGlobalMenus(const QIcon& trayIcon) {
  // Parentless: a global menu where the platform shows one, never drawn inside a window.
  menuBar_ = std::make_unique<QMenuBar>(nullptr);
  menuBar_->addMenu(applicationMenu_.get());
  menuBar_->addMenu(tankMenu_.get());

  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  trayMenu_ = std::make_unique<QMenu>();
  trayMenu_->addMenu(applicationMenu_.get());
  trayMenu_->addMenu(tankMenu_.get());
  connect(trayMenu_.get(), &QMenu::aboutToShow, this, &TankMenus::validate);
  tray_ = new QSystemTrayIcon(trayIcon, this);
  tray_->setToolTip(QStringLiteral("汐沫"));
  tray_->setContextMenu(trayMenu_.get());
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger) showTank_->trigger();
  });
  tray_->show();
}

void TankMenus::toggleStartAtLogin() {
  const auto failure = setStartsAtLogin(!startsAtLogin(), QCoreApplication::applicationFilePath());
  if (failure) QMessageBox::warning(nullptr, QStringLiteral("汐沫"), *failure);
  validate();
}

void TankMenus::toggleBackground() {
  // The background runs beside the tank as a process of its own.
  if (!BackgroundInstance::stop() &&
      !BackgroundInstance::start(QCoreApplication::applicationFilePath())) {
    QMessageBox::warning(nullptr, QStringLiteral("汐沫"), QStringLiteral("无法启动桌面背景。"));
  }
  // Checked once it runs: a background that has just been started holds its lock a moment later.
  background_->setChecked(!background_->isChecked());
}

void TankMenus::validate() {
  const MenuState state = menuState(store_);
  pause_->setText(state.pauseTitle);
  fullScreen_->setText(state.fullScreenTitle);
  swim_->setChecked(state.swimmerChecked);
  pin_->setChecked(state.pinChecked);
  startAtLogin_->setChecked(startsAtLogin());
  background_->setChecked(BackgroundInstance::running());
}

}  // namespace ximo
