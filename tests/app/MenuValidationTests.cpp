// Menu titles and check marks follow the store.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/rules/MenuValidation.h"
#include "model/ScratchDomain.h"

namespace ximo {
namespace {

// Puts a store through combinations of its paused, full-screen, swimmer and pinned values and
// checks the titles and check marks that menuState() derives from it, without building a menu.
TEST(MenuValidation, TitlesAndChecksFollowTheStore) {
  const ScratchDomain domain("ximo-app-menu-tests.");
  AquariumStore store(domain.open());

  struct Case {
    bool paused, fullScreen, swimmer, pinned;
    const char *pauseTitle, *fullScreenTitle;
  };
  // Paused and full screen appear in all four combinations, so a title that followed the wrong
  // flag would fail in some row.
  const Case cases[] = {
      {false, false, false, true, "暂停画面", "进入全屏"},
      {true, false, true, false, "继续游动", "进入全屏"},
      {false, true, true, true, "暂停画面", "退出全屏"},
      {true, true, false, false, "继续游动", "退出全屏"},
  };
  // The rows share one store, so each sets all four values and inherits nothing.
  for (const Case& c : cases) {
    store.setPaused(c.paused);
    store.setFullScreen(c.fullScreen);
    store.update([&](Configuration& config) {
      config.swimmer = c.swimmer;
      config.pinned = c.pinned;
    });

    const MenuState state = menuState(store);
    EXPECT_EQ(state.pauseTitle, QString::fromUtf8(c.pauseTitle));
    EXPECT_EQ(state.fullScreenTitle, QString::fromUtf8(c.fullScreenTitle));
    EXPECT_EQ(state.swimmerChecked, c.swimmer);
    EXPECT_EQ(state.pinChecked, c.pinned);
  }
}

}  // namespace
}  // namespace ximo
