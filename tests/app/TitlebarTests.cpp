// The titlebar and its strip of tank buttons on the offscreen platform: sizes, titles, tints,
// accessible names, commands, and how the strip follows the store.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "app/chrome/TankButtonStrip.h"
#include "app/chrome/Titlebar.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

// Drives a Titlebar and its TankButtonStrip against a store opened from a scratch domain and
// checks what the buttons then show. Clicks run TankCommands callbacks, which either count calls
// or change the store; the store's changed callback then refreshes the strip, so no test refreshes
// it by hand. The last test builds a bare Titlebar with its own commands. This colour must match
// the strip's exactly, as QColor compares 16-bit components: 0.55 becomes 36044, while an 8-bit
// 140 would become 35980.
const QColor mint = QColor::fromRgbF(0.55f, 0.94f, 0.79f);

class TitlebarTest : public testing::Test {
 protected:
  TitlebarTest() {
    // The callbacks are filled in before the titlebar and the strip receive them.
    commands_.feedCenter = [this] { ++feeds_; };
    commands_.pause = [this] { store_.setPaused(!store_.paused()); };
    commands_.swim = [this] { store_.update([](Configuration& c) { c.swimmer = !c.swimmer; }); };
    commands_.pin = [this] { store_.update([](Configuration& c) { c.pinned = !c.pinned; }); };
    commands_.settings = [this] { ++settingsOpened_; };
    // Everything the strip shows after set-up arrives through this callback, whether a button or a
    // direct update changed the store.
    store_.changed = [this] { strip_.refresh(store_); };
    titlebar_ = std::make_unique<Titlebar>(commands_);
    titlebar_->resize(820, Titlebar::barHeight);
    strip_.install(*titlebar_, commands_, store_);
    titlebar_->show();
  }
  // Members are destroyed in reverse order, so the strip goes before the store; clearing the
  // callback keeps a late change from reaching a destroyed strip.
  ~TitlebarTest() override { store_.changed = nullptr; }

  // The tests index this list by position: feed, pause, swimmer, pin, settings.
  QList<TitlebarButton*> stripButtons() const {
    return strip_.view()->findChildren<TitlebarButton*>();
  }

  // Must stay declared before the store, which is opened from it during member initialisation.
  const ScratchDomain domain_{"ximo-app-titlebar-tests."};
  AquariumStore store_{domain_.open()};
  TankCommands commands_;
  TankButtonStrip strip_;
  std::unique_ptr<Titlebar> titlebar_;
  int feeds_ = 0, settingsOpened_ = 0;
};

TEST_F(TitlebarTest, FiveButtonsInOrderWithTheirSizesNamesAndTitle) {
  const QList<TitlebarButton*> buttons = stripButtons();
  ASSERT_EQ(buttons.size(), 5);
  const char* names[] = {"投喂", "暂停画面", "自由泳特效", "保持置顶", "鱼缸设置"};
  const char* symbols[] = {"hand.tap", "pause.fill", "figure.pool.swim", "pin",
                           "slider.horizontal.3"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->accessibleName(), QString::fromUtf8(names[i]));
    EXPECT_EQ(buttons[i]->symbol(), symbols[i]);
    EXPECT_EQ(buttons[i]->size(), QSize(i == 0 ? 56 : 32, 26));
    EXPECT_EQ(buttons[i]->text().isEmpty(), i != 0);  // only feed shows a title
    if (i > 0) {
      EXPECT_LT(buttons[i - 1]->x(), buttons[i]->x());
    }
  }
  EXPECT_EQ(buttons[0]->text(), QStringLiteral("投喂"));
  EXPECT_EQ(buttons[0]->font().pixelSize(), 11);
  EXPECT_EQ(buttons[0]->font().weight(), QFont::Medium);
  // 2 points apart, 3 points of inset at either end of the strip.
  EXPECT_EQ(buttons[1]->x() - (buttons[0]->x() + buttons[0]->width()), 2);
  // Positions are relative to the strip: the first button covers 3 to 58, so the next starts at
  // 61.
  EXPECT_EQ(buttons[0]->x(), 3);
}

TEST_F(TitlebarTest, StripSitsAtTheRightEndOfAWiderAccessoryView) {
  QWidget* view = strip_.view();
  // 3 + 56 + 128 + 8 + 3 = 198 points, and the accessory view is 8 wider, 206.
  const int stripWidth = 3 + 56 + 4 * 32 + 4 * 2 + 3;
  EXPECT_EQ(view->size(), QSize(stripWidth + 8, 26));
  // QRect::right() is the last column inside, x + width - 1, so 819 here and the view starts at
  // 614.
  EXPECT_EQ(view->geometry().right(), titlebar_->width() - 1);
  EXPECT_EQ(view->y(), 1);  // centred in the 28-point titlebar
  // The titlebar is already shown, so the resize event arrives within this call and the strip must
  // have moved by the next line.
  titlebar_->resize(500, Titlebar::barHeight);
  EXPECT_EQ(view->geometry().right(), 499);
}

TEST_F(TitlebarTest, TheMenuButtonFollowsTheLightsAndTheTitleStaysClearOfEverything) {
  titlebar_->setTitle(QStringLiteral("汐沫"));
  const QRect lights = titlebar_->windowLights()->geometry();
  const QRect menu = titlebar_->menuPlate()->geometry();
  EXPECT_EQ(menu.left(), lights.right() + 1 + Titlebar::menuGap);
  EXPECT_EQ(titlebar_->menuButton()->symbol(), "line.3.horizontal");
  EXPECT_EQ(titlebar_->menuButton()->accessibleName(), QStringLiteral("菜单"));
  // At 420 the strip starts at 214, just past the middle at 210, so a centred title would run
  // under it and has to give way.
  for (const int width : {820, 420}) {
    SCOPED_TRACE(width);
    titlebar_->resize(width, Titlebar::barHeight);
    const QRect title = titlebar_->title()->geometry();
    const QRect strip = strip_.view()->geometry();
    EXPECT_EQ(titlebar_->title()->text(), QStringLiteral("汐沫"));
    // Guards against avoiding the overlap by squeezing the title.
    EXPECT_GE(title.width(), titlebar_->title()->sizeHint().width() - 2);
    EXPECT_FALSE(title.intersects(strip));
    EXPECT_FALSE(title.intersects(menu));
    EXPECT_LE(strip.right(), width - 1);
  }
  // The loop ends at 420, where the title cannot be centred.
  titlebar_->resize(820, Titlebar::barHeight);
  EXPECT_NEAR(titlebar_->title()->geometry().center().x(), 410, 1);  // centred where there is room
}

TEST_F(TitlebarTest, ASecondaryClickOnTheTitlebarOpensTheSettings) {
  QTest::mouseClick(titlebar_.get(), Qt::RightButton, {}, QPoint(300, 14));
  EXPECT_EQ(settingsOpened_, 1);
}

// Nothing changes the store first, so these states must come from the set-up alone.
TEST_F(TitlebarTest, DefaultConfigurationShowsPinOnSwimmerOffPauseSymbol) {
  EXPECT_TRUE(strip_.pin().isChecked());
  EXPECT_TRUE(strip_.pin().active());
  EXPECT_EQ(strip_.pin().tint(), mint);
  EXPECT_FALSE(strip_.swimmer().isChecked());
  EXPECT_EQ(strip_.swimmer().tint(), QColor(Qt::white));
  // The symbol names what a click would do, so a running tank shows pause.
  EXPECT_EQ(strip_.play().symbol(), "pause.fill");
  EXPECT_EQ(strip_.play().tint(), QColor(Qt::white));
}

TEST_F(TitlebarTest, ButtonsSendCommandsAndFollowTheStore) {
  // The same pointers serve the whole test, so a refresh has to update the buttons in place rather
  // than replace them.
  QList<TitlebarButton*> buttons = stripButtons();
  QTest::mouseClick(buttons[1], Qt::LeftButton);  // pause
  EXPECT_TRUE(store_.paused());
  EXPECT_EQ(strip_.play().symbol(), "play.fill");
  EXPECT_EQ(strip_.play().accessibleName(), QStringLiteral("继续游动"));
  QTest::mouseClick(buttons[1], Qt::LeftButton);  // resume
  EXPECT_EQ(strip_.play().symbol(), "pause.fill");
  EXPECT_EQ(strip_.play().accessibleName(), QStringLiteral("暂停画面"));

  QTest::mouseClick(buttons[2], Qt::LeftButton);  // swimmer on
  EXPECT_TRUE(store_.config().swimmer);
  EXPECT_TRUE(strip_.swimmer().isChecked());
  EXPECT_EQ(strip_.swimmer().tint(), mint);
  QTest::mouseClick(buttons[3], Qt::LeftButton);  // unpin
  EXPECT_FALSE(store_.config().pinned);
  EXPECT_FALSE(strip_.pin().isChecked());
  EXPECT_EQ(strip_.pin().tint(), QColor(Qt::white));

  // Neither command touches the store, so counters stand in; exactly 1 also shows that the earlier
  // clicks did not trigger them.
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  QTest::mouseClick(buttons[4], Qt::LeftButton);
  EXPECT_EQ(feeds_, 1);
  EXPECT_EQ(settingsOpened_, 1);
}

TEST_F(TitlebarTest, AChangeMadeElsewhereShowsAfterRefresh) {
  store_.update([](Configuration& c) {  // as the menu or the settings panel would
    // Both values are the opposite of the defaults, so a strip that missed the change fails both
    // checks.
    c.swimmer = true;
    c.pinned = false;
  });
  EXPECT_TRUE(strip_.swimmer().isChecked());
  EXPECT_FALSE(strip_.pin().isChecked());
}

TEST(Titlebar, WindowLightsSendCloseMinimizeAndZoom) {
  // Captured by reference, so the counters are declared before the titlebar and outlive it.
  int closed = 0, hidden = 0, zoomed = 0;
  TankCommands commands;
  commands.close = [&] { ++closed; };
  commands.hide = [&] { ++hidden; };
  commands.toggleFullScreen = [&] { ++zoomed; };
  Titlebar titlebar(commands);
  titlebar.resize(600, Titlebar::barHeight);
  titlebar.show();
  WindowLights& lights = *titlebar.windowLights();
  QTest::mouseClick(lights.button(WindowLight::Kind::close), Qt::LeftButton);
  QTest::mouseClick(lights.button(WindowLight::Kind::minimize), Qt::LeftButton);
  QTest::mouseClick(lights.button(WindowLight::Kind::zoom), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(zoomed, 1);
  // Transparent lights still take clicks.
  lights.setOpacity(0);
  QTest::mouseClick(lights.button(WindowLight::Kind::close), Qt::LeftButton);
  EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace ximo
