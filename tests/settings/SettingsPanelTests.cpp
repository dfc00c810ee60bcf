// The panel window: a tool window of the tank sized to its content, hidden (never destroyed)
// when closed, and moved only when asked to go somewhere else.
#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <memory>

#include "SettingsTestSupport.h"
#include "settings/PanelPlacement.h"
#include "settings/SettingsPanel.h"
#include "settings/SettingsView.h"

namespace ximo {
namespace {

// Exercises the panel as a child window of a plain widget that stands in for the tank. The fixture
// builds the store first, then the tank, then the panel, and takes them down in reverse, since the
// panel works on the store and belongs to the tank. The tests present, close and move the panel,
// and a QPointer tells a hidden panel from a deleted one.
class PanelTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function; going on would
    // dereference a null store.
    if (HasFatalFailure()) return;
    tank_ = std::make_unique<QWidget>();
    tank_->setGeometry(600, 300, 820, 410);
    tank_->show();
    panel_ = new SettingsPanel(
        store(), [](bool) {}, {}, {}, tank_.get());
  }
  void TearDown() override {
    // The tank goes before the store, so the panel never outlives the store it was given.
    tank_.reset();  // takes the panel with it
    StoreFixture::TearDown();
  }

  std::unique_ptr<QWidget> tank_;
  QPointer<SettingsPanel> panel_;
};

TEST_F(PanelTest, IsAToolWindowOfTheTankSizedToItsContent) {
  EXPECT_EQ(panel_->parentWidget(), tank_.get());
  EXPECT_TRUE(panel_->isWindow());
  EXPECT_EQ(panel_->windowType(), Qt::Tool);
  EXPECT_EQ(panel_->windowTitle(), "汐沫");
  panel_->present();
  EXPECT_EQ(panel_->frameSize(), QSize(SettingsView::panelWidth,
                                       panel_->view().height() + SettingsPanel::titlebarHeight));
  EXPECT_EQ(panel_->view().width(), 370);
}

TEST_F(PanelTest, ClosingOnlyHidesAndPresentingShowsTheSamePanel) {
  panel_->present();
  ASSERT_TRUE(panel_->isVisible());
  auto* view = &panel_->view();
  named<QAbstractButton>(panel_.data(), "关闭")->click();
  settle();
  // The QPointer turns null if closing deleted the panel, so this must hold before the panel is
  // used again.
  ASSERT_FALSE(panel_.isNull());
  EXPECT_FALSE(panel_->isVisible());
  panel_->present();
  EXPECT_TRUE(panel_->isVisible());
  EXPECT_EQ(&panel_->view(), view);

  QTest::keyClick(panel_, Qt::Key_Escape);
  settle();
  ASSERT_FALSE(panel_.isNull());
  EXPECT_FALSE(panel_->isVisible());
}

TEST_F(PanelTest, MovesItsFrameToThePlacedOrigin) {
  panel_->present();
  const QRectF target = settingsPanelGeometry(
      QRectF(tank_->frameGeometry()), QSizeF(panel_->frameSize()), QRectF(0, 0, 1920, 1080));
  panel_->moveFrameTo(target.topLeft());
  EXPECT_EQ(panel_->frameGeometry().topLeft(), target.topLeft().toPoint());
  // QRect::right() is the last column inside: a panel 370 wide beside a tank at 600 starts at 600
  // - 9 - 370 = 221 and ends at 590, within the limit of 591.
  EXPECT_LE(panel_->frameGeometry().right(), tank_->frameGeometry().left() - 9);
}

}  // namespace
}  // namespace ximo
