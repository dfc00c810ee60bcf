// The two menus on the offscreen platform: titles, order, shortcuts, validation when a menu opens
// or a shortcut fires, and shortcuts reaching their commands through the tank window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/chrome/TankMenus.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

class MenuTest : public testing::Test {
 protected:
  MenuTest() {
    // The commands are filled in before the menus are built from them. Each name ends in a space,
    // so a command run twice reads "feed feed " and fails an exact comparison with "feed ".
    commands_.feedCenter = [this] { calls_ += "feed "; };
    commands_.pause = [this] { calls_ += "pause "; };
    commands_.swim = [this] { calls_ += "swim "; };
    commands_.pin = [this] { calls_ += "pin "; };
    commands_.settings = [this] { calls_ += "settings "; };
    commands_.showTank = [this] { calls_ += "show "; };
    commands_.toggleFullScreen = [this] { calls_ += "fullscreen "; };
    commands_.hide = [this] { calls_ += "hide "; };
    commands_.quit = [this] { calls_ += "quit "; };
    menus_ = std::make_unique<TankMenus>(store_, commands_);
  }
  const ScratchDomain domain_{"ximo-app-menu-widget-tests."};
  // Declared after the domain and before the menus, so the store is destroyed while its domain
  // still exists and after the menus that refer to it.
  AquariumStore store_{domain_.open()};
  TankCommands commands_;
  // A pointer, because the menus can't be built until the constructor body has filled commands_.
  std::unique_ptr<TankMenus> menus_;
  std::string calls_;
};

// One expected row of a menu; an empty key sequence means that the action must have no shortcut.
struct Item {
  const char* title;  // empty for a separator
  QKeySequence shortcut;
};

// Compares a menu with the expected rows in order. A wrong size ends this helper before the loop,
// so the indexing stays in range, but the calling test carries on.
void expectItems(const QMenu& menu, const std::vector<Item>& items) {
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].title);
    EXPECT_EQ(actions[i]->isSeparator(), *items[i].title == '\0');
    EXPECT_EQ(actions[i]->text(), QString::fromUtf8(items[i].title));
    EXPECT_EQ(actions[i]->shortcut(), items[i].shortcut);
    EXPECT_TRUE(actions[i]->isEnabled());
  }
}

TEST_F(MenuTest, TitlesItemsAndShortcuts) {
  EXPECT_EQ(menus_->applicationMenu().title(), QStringLiteral("汐沫"));
  EXPECT_EQ(menus_->tankMenu().title(), QStringLiteral("鱼缸"));
  expectItems(menus_->applicationMenu(), {{"鱼缸设置…", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                                          {"登录时启动", {}},
                                          {"设为桌面背景", {}},
                                          {"", {}},
                                          {"隐藏汐沫", QKeySequence(Qt::CTRL | Qt::Key_H)},
                                          {"退出汐沫", QKeySequence(Qt::CTRL | Qt::Key_Q)}});
  expectItems(menus_->tankMenu(), {{"显示鱼缸", QKeySequence(Qt::CTRL | Qt::Key_1)},
                                   {"暂停画面", QKeySequence(Qt::CTRL | Qt::Key_P)},
                                   {"进入全屏", QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F)},
                                   {"投喂鱼群", QKeySequence(Qt::CTRL | Qt::Key_F)},
                                   {"自由泳特效", QKeySequence(Qt::CTRL | Qt::Key_S)},
                                   {"悬浮置顶", QKeySequence(Qt::CTRL | Qt::Key_T)},
                                   {"鱼缸设置…", QKeySequence(Qt::CTRL | Qt::Key_Comma)}});
  // expectItems compares only the primary shortcut, so the additional F11 is checked here.
  EXPECT_TRUE(menus_->fullScreenAction().shortcuts().contains(QKeySequence(Qt::Key_F11)));
  EXPECT_TRUE(menus_->swimAction().isCheckable());
  EXPECT_TRUE(menus_->pinAction().isCheckable());
}

TEST_F(MenuTest, ThePopupHoldsBothMenusAndValidatesWhenItOpens) {
  const QList<QAction*> entries = menus_->popupMenu().actions();
  ASSERT_EQ(entries.size(), 2);
  // Equal addresses show that the popup holds the same menu objects, not copies, so both ways in
  // share one set of actions.
  EXPECT_EQ(entries[0]->menu(), &menus_->applicationMenu());
  EXPECT_EQ(entries[1]->menu(), &menus_->tankMenu());
  EXPECT_EQ(entries[0]->text(), QStringLiteral("汐沫"));
  EXPECT_EQ(entries[1]->text(), QStringLiteral("鱼缸"));
  store_.setPaused(true);
  // Only the popup's own signal is sent, so the new title shows that its opening validates the
  // items of the menus inside it.
  emit menus_->popupMenu().aboutToShow();
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("继续游动"));
}

// One validation per opening: a menu opened inside the open popup shows what the popup's opening
// validated; opened on its own (as from the menu bar) it validates afresh.
TEST_F(MenuTest, AMenuInsideThePopupIsValidatedOnceWithIt) {
  QMenu& popup = menus_->popupMenu();
  // The store is paused when the popup opens and running again before the inner menu does, so the
  // title tells which moment was validated.
  store_.setPaused(true);
  popup.popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  store_.setPaused(false);
  // Entry 1 is the tank menu; the Right key opens the active entry's submenu.
  popup.setActiveAction(popup.actions()[1]);
  QTest::keyClick(&popup, Qt::Key_Right);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menus_->tankMenu().isVisible(); }));
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("继续游动"));

  popup.close();
  // The inner menu has to be hidden before the next signal can stand for an opening on its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menus_->tankMenu().isVisible(); }));
  emit menus_->tankMenu().aboutToShow();
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("暂停画面"));
}

TEST_F(MenuTest, OpeningAMenuValidatesTitlesAndCheckMarks) {
  EXPECT_TRUE(menus_->pinAction().isChecked());  // the default configuration is pinned
  EXPECT_FALSE(menus_->swimAction().isChecked());
  store_.setPaused(true);
  store_.setFullScreen(true);
  store_.update([](Configuration& c) {
    c.swimmer = true;
    c.pinned = false;
  });
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("暂停画面"));  // not yet validated

  emit menus_->tankMenu().aboutToShow();
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("继续游动"));
  EXPECT_EQ(menus_->fullScreenAction().text(), QStringLiteral("退出全屏"));
  EXPECT_TRUE(menus_->swimAction().isChecked());
  EXPECT_FALSE(menus_->pinAction().isChecked());

  store_.setPaused(false);
  store_.setFullScreen(false);
  // The signal comes from the application menu, yet the tank menu's titles are checked: opening
  // either one validates both.
  emit menus_->applicationMenu().aboutToShow();
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("暂停画面"));
  EXPECT_EQ(menus_->fullScreenAction().text(), QStringLiteral("进入全屏"));
}

TEST_F(MenuTest, ShortcutsInTheTankWindowReachTheirCommands) {
  QWidget window;
  // This plain window has no menu bar, so its shortcuts come from the actions added here.
  menus_->addActionsTo(window);
  window.resize(420, 210);
  window.show();
  window.activateWindow();
  // Activation is asynchronous, and a key sent before it completes might not match a shortcut.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* call;
  };
  // Ctrl+F and Ctrl+Meta+F share a key, so the pair shows that the extra modifier selects a
  // different command.
  const Case cases[] = {
      {Qt::Key_F, Qt::ControlModifier, "feed "},
      {Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier, "fullscreen "},
      {Qt::Key_F11, Qt::NoModifier, "fullscreen "},
      {Qt::Key_P, Qt::ControlModifier, "pause "},
      {Qt::Key_S, Qt::ControlModifier, "swim "},
      {Qt::Key_T, Qt::ControlModifier, "pin "},
      {Qt::Key_1, Qt::ControlModifier, "show "},
      {Qt::Key_Comma, Qt::ControlModifier, "settings "},  // one action in both menus
      {Qt::Key_H, Qt::ControlModifier, "hide "},
      {Qt::Key_Q, Qt::ControlModifier, "quit "},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the exact comparison also catches a key that runs two commands or
    // none.
    calls_.clear();
    QTest::keyClick(&window, c.key, c.modifiers);
    EXPECT_EQ(calls_, c.call);
  }
}

TEST_F(MenuTest, AShortcutValidatesBeforeItsCommand) {
  QWidget window;
  menus_->addActionsTo(window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  store_.setPaused(true);
  // The feed command here only records its call and no menu is opened, so the changed pause title
  // must come from the validation that the shortcut sets off.
  QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(menus_->pauseAction().text(), QStringLiteral("继续游动"));
}

}  // namespace
}  // namespace ximo
