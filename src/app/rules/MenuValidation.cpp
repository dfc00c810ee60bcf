// Menu validation.
#include "app/rules/MenuValidation.h"

namespace ximo {

// Reads the store anew on each call; the two changing titles name what choosing the item will do,
// not the current state.
MenuState menuState(const AquariumStore& store) {
  return {
      .pauseTitle = store.paused() ? QStringLiteral("继续游动") : QStringLiteral("暂停画面"),
      .fullScreenTitle =
          store.isFullScreen() ? QStringLiteral("退出全屏") : QStringLiteral("进入全屏"),
      .swimmerChecked = store.config().swimmer,
      .pinChecked = store.config().pinned,
  };
}

}  // namespace ximo
