// The titlebar strip and band on the offscreen platform: sizes, titles, tints, accessible names,
// commands, and how the strip follows the store.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "app/chrome/TankTitlebar.h"
#include "app/chrome/TitlebarBand.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

const QColor mint = QColor::fromRgbF(0.55f, 0.94f, 0.79f);

class TitlebarTest : public testing::Test {
 protected:
  TitlebarTest() {
    commands_.feedCenter = [this] { ++feeds_; };
    commands_.pause = [this] { store_.setPaused(!store_.paused()); };
    commands_.swim = [this] { store_.update([](Configuration& c) { c.swimmer = !c.swimmer; }); };
    commands_.pin = [this] { store_.update([](Configuration& c) { c.pinned = !c.pinned; }); };
    commands_.settings = [this] { ++settingsOpened_; };
    store_.changed = [this] { titlebar_.refresh(store_); };
    band_ = std::make_unique<TitlebarBand>(commands_);
    band_->resize(820, TitlebarBand::bandHeight);
    titlebar_.install(*band_, commands_, store_);
    band_->show();
  }
  ~TitlebarTest() override { store_.changed = nullptr; }

  QList<TitlebarButton*> stripButtons() const {
    return titlebar_.view()->findChildren<TitlebarButton*>();
  }

  const ScratchDomain domain_{"ximo-app-titlebar-tests."};
  AquariumStore store_{domain_.open()};
  TankCommands commands_;
  TankTitlebar titlebar_;
  std::unique_ptr<TitlebarBand> band_;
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
  EXPECT_EQ(buttons[0]->x(), 3);
}

TEST_F(TitlebarTest, StripSitsAtTheRightEndOfAWiderAccessoryView) {
  QWidget* view = titlebar_.view();
  const int stripWidth = 3 + 56 + 4 * 32 + 4 * 2 + 3;
  EXPECT_EQ(view->size(), QSize(stripWidth + 8, 26));
  EXPECT_EQ(view->geometry().right(), band_->width() - 1);
  EXPECT_EQ(view->y(), 1);  // centred in the 28-point band
  band_->resize(500, TitlebarBand::bandHeight);
  EXPECT_EQ(view->geometry().right(), 499);
}

TEST_F(TitlebarTest, TheMenuButtonFollowsTheLightsAndTheTitleStaysClearOfEverything) {
  band_->setTitle(QStringLiteral("汐沫"));
  const QRect lights = band_->windowButtons()->geometry();
  const QRect menu = band_->menuPlate()->geometry();
  EXPECT_EQ(menu.left(), lights.right() + 1 + TitlebarBand::menuGap);
  EXPECT_EQ(band_->menuButton()->symbol(), "line.3.horizontal");
  EXPECT_EQ(band_->menuButton()->accessibleName(), QStringLiteral("菜单"));
  for (const int width : {820, 420}) {
    SCOPED_TRACE(width);
    band_->resize(width, TitlebarBand::bandHeight);
    const QRect title = band_->title()->geometry();
    const QRect strip = titlebar_.view()->geometry();
    EXPECT_EQ(band_->title()->text(), QStringLiteral("汐沫"));
    EXPECT_GE(title.width(), band_->title()->sizeHint().width() - 2);
    EXPECT_FALSE(title.intersects(strip));
    EXPECT_FALSE(title.intersects(menu));
    EXPECT_LE(strip.right(), width - 1);
  }
  band_->resize(820, TitlebarBand::bandHeight);
  EXPECT_NEAR(band_->title()->geometry().center().x(), 410, 1);  // centred where there is room
}

TEST_F(TitlebarTest, ASecondaryClickOnTheBandOpensTheSettings) {
  QTest::mouseClick(band_.get(), Qt::RightButton, {}, QPoint(300, 14));
  EXPECT_EQ(settingsOpened_, 1);
}

TEST_F(TitlebarTest, DefaultConfigurationShowsPinOnSwimmerOffPauseSymbol) {
  EXPECT_TRUE(titlebar_.pin().isChecked());
  EXPECT_TRUE(titlebar_.pin().active());
  EXPECT_EQ(titlebar_.pin().tint(), mint);
  EXPECT_FALSE(titlebar_.swimmer().isChecked());
  EXPECT_EQ(titlebar_.swimmer().tint(), QColor(Qt::white));
  EXPECT_EQ(titlebar_.play().symbol(), "pause.fill");
  EXPECT_EQ(titlebar_.play().tint(), QColor(Qt::white));
}

TEST_F(TitlebarTest, ButtonsSendCommandsAndFollowTheStore) {
  QList<TitlebarButton*> buttons = stripButtons();
  QTest::mouseClick(buttons[1], Qt::LeftButton);  // pause
  EXPECT_TRUE(store_.paused());
  EXPECT_EQ(titlebar_.play().symbol(), "play.fill");
  EXPECT_EQ(titlebar_.play().accessibleName(), QStringLiteral("继续游动"));
  QTest::mouseClick(buttons[1], Qt::LeftButton);  // resume
  EXPECT_EQ(titlebar_.play().symbol(), "pause.fill");
  EXPECT_EQ(titlebar_.play().accessibleName(), QStringLiteral("暂停画面"));

  QTest::mouseClick(buttons[2], Qt::LeftButton);  // swimmer on
  EXPECT_TRUE(store_.config().swimmer);
  EXPECT_TRUE(titlebar_.swimmer().isChecked());
  EXPECT_EQ(titlebar_.swimmer().tint(), mint);
  QTest::mouseClick(buttons[3], Qt::LeftButton);  // unpin
  EXPECT_FALSE(store_.config().pinned);
  EXPECT_FALSE(titlebar_.pin().isChecked());
  EXPECT_EQ(titlebar_.pin().tint(), QColor(Qt::white));

  QTest::mouseClick(buttons[0], Qt::LeftButton);
  QTest::mouseClick(buttons[4], Qt::LeftButton);
  EXPECT_EQ(feeds_, 1);
  EXPECT_EQ(settingsOpened_, 1);
}

TEST_F(TitlebarTest, AChangeMadeElsewhereShowsAfterRefresh) {
  store_.update([](Configuration& c) {  // as the menu or the settings panel would
    c.swimmer = true;
    c.pinned = false;
  });
  EXPECT_TRUE(titlebar_.swimmer().isChecked());
  EXPECT_FALSE(titlebar_.pin().isChecked());
}

TEST(TitlebarBand, WindowButtonsSendCloseMinimizeAndZoom) {
  int closed = 0, hidden = 0, zoomed = 0;
  TankCommands commands;
  commands.close = [&] { ++closed; };
  commands.hide = [&] { ++hidden; };
  commands.toggleFullScreen = [&] { ++zoomed; };
  TitlebarBand band(commands);
  band.resize(600, TitlebarBand::bandHeight);
  band.show();
  WindowButtons& lights = *band.windowButtons();
  QTest::mouseClick(lights.button(WindowButton::Kind::close), Qt::LeftButton);
  QTest::mouseClick(lights.button(WindowButton::Kind::minimize), Qt::LeftButton);
  QTest::mouseClick(lights.button(WindowButton::Kind::zoom), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(zoomed, 1);
  // Transparent lights still take clicks.
  lights.setOpacity(0);
  QTest::mouseClick(lights.button(WindowButton::Kind::close), Qt::LeftButton);
  EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace ximo
