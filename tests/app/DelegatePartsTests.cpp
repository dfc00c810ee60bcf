// The delegate's parts on a real X server without a window manager: the settings panel following
// the tank window (beside it at once, coalesced while it moves, not while hidden or while its
// width is dragged) and the full-screen handshake (a request no window manager confirms is taken
// back once the deadline passes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "app/delegate/FullScreenHandshake.h"
#include "app/delegate/PanelFollower.h"
#include "app/window/AquariumWindow.h"
#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"
#include "settings/PanelPlacement.h"

namespace ximo {
namespace {

// Runs the event loop until the condition holds or ten seconds have passed. It returns the same
// way in both cases, so a caller that depends on the condition has to check it afterwards.
void waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Each test gets a store on a scratch domain and a shown tank at a known frame; the panel is made
// only by the tests that need one.
class DelegatePartsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr) << "tests must not touch real settings";
    store_ = std::make_unique<AquariumStore>(domain_.open());
    tank_ = std::make_unique<AquariumWindow>(*desktop_);
    tank_->setFrame(QRect(700, 400, 600, 300));
    tank_->show();
    // isVisible() is already true after show(); isExposed() waits until the window is really on
    // the screen.
    waitFor([this] { return tank_->isVisible() && tank_->windowHandle()->isExposed(); });
  }
  // The tank goes before the store because the panel it deletes was built on that store.
  void TearDown() override {
    tank_.reset();  // takes the panel with it
    store_.reset();
  }

  // The tank is the panel's parent and owns it, so a test must not delete the pointer. The wait
  // matters because a hidden panel is not followed.
  SettingsPanel* makePanel() {
    auto* panel = new SettingsPanel(
        *store_, [](bool) {}, {}, {}, tank_.get());
    panel->present();
    waitFor([panel] { return panel->isVisible(); });
    return panel;
  }
  // Where the panel belongs beside the tank's frame as it is now.
  QPoint besideTank(const SettingsPanel& panel) const {
    // The expected place comes from the placement rule itself, so these tests check when the panel
    // moves, not where the rule puts it.
    return settingsPanelGeometry(QRectF(tank_->frameGeometry()), QSizeF(panel.frameSize()),
                                 QRectF(tank_->screen()->availableGeometry()))
        .topLeft()
        .toPoint();
  }
  // The X server applies a move later, so this waits until the new position has arrived before a
  // test tells the follower about it.
  void moveTank(QPoint to) {
    tank_->setFrame(QRect(to, tank_->size()));
    waitFor([&] { return tank_->frameGeometry().topLeft() == to; });
  }

  // Members are destroyed in reverse order, so the domain and the desktop outlive the store and
  // the tank made from them.
  const ScratchDomain domain_{"test.delegate."};
  const std::unique_ptr<Desktop> desktop_ = Desktop::forApplication();
  std::unique_ptr<AquariumStore> store_;
  std::unique_ptr<AquariumWindow> tank_;
};

TEST_F(DelegatePartsTest, ThePanelFollowsTheTankAtOnceThenOnceAFrame) {
  PanelFollower follower(*tank_, [] { return 5; });
  SettingsPanel* panel = makePanel();
  follower.setPanel(panel);
  follower.place();
  EXPECT_EQ(panel->frameGeometry().topLeft(), besideTank(*panel));

  moveTank(QPoint(800, 450));
  // The test reports the moves itself, which lets it look at the panel between two of them.
  follower.tankMoved();
  EXPECT_EQ(panel->frameGeometry().topLeft(), besideTank(*panel)) << "the first move at once";
  const QPoint afterFirst = panel->frameGeometry().topLeft();
  moveTank(QPoint(820, 460));
  // The tank is now at (820, 460) while the panel still stands where (800, 450) put it.
  follower.tankMoved();
  EXPECT_EQ(panel->frameGeometry().topLeft(), afterFirst) << "later moves wait for the frame";
  waitFor([&] { return panel->frameGeometry().topLeft() == besideTank(*panel); });
  EXPECT_EQ(panel->frameGeometry().topLeft(), besideTank(*panel)) << "the last move is taken";
}

TEST_F(DelegatePartsTest, ThePanelStaysWhileHiddenOrWhileItsWidthIsDragged) {
  PanelFollower follower(*tank_, [] { return 60; });
  SettingsPanel* panel = makePanel();
  follower.setPanel(panel);
  follower.place();

  follower.setEditingWidth(true);
  const QPoint placed = panel->frameGeometry().topLeft();
  moveTank(QPoint(760, 420));
  follower.follow();
  EXPECT_FALSE(follower.follows());
  EXPECT_EQ(panel->frameGeometry().topLeft(), placed);
  // No events run between this call and the check, so the panel has to be placed within the call.
  follower.setEditingWidth(false);
  EXPECT_EQ(panel->frameGeometry().topLeft(), besideTank(*panel)) << "placed when the drag ends";

  panel->hide();
  waitFor([panel] { return !panel->isVisible(); });
  const QPoint hiddenAt = panel->frameGeometry().topLeft();
  moveTank(QPoint(640, 380));
  follower.follow();
  // The start of a system move must not set a hidden panel following either.
  follower.systemMoveStarted();
  EXPECT_FALSE(follower.follows());
  EXPECT_EQ(panel->frameGeometry().topLeft(), hiddenAt);
}

// Without a window manager nobody confirms the request, so only the deadline, the last argument,
// can end the wait.
TEST_F(DelegatePartsTest, AnUnconfirmedFullScreenIsTakenBackAfterTheDeadline) {
  int entered = 0, failed = 0;
  FullScreenHandshake handshake(
      *tank_, [&] { ++entered; }, [&] { ++failed; }, 300);
  ASSERT_TRUE(tank_->fullScreenNeedsConfirmation()) << "an X11 window";
  handshake.toggle();
  // The entered callback runs within toggle(), before any confirmation.
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(handshake.awaitingConfirmation());
  waitFor([&] { return failed > 0; });
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(tank_->isFullScreen());
  EXPECT_FALSE(handshake.awaitingConfirmation());
}

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  // GoogleTest removes its own flags from argv here, before Qt reads the rest.
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (the build does it) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
