// The titles and check marks the tank's menu items show for the store's current state.
#pragma once

#include <QString>

#include "model/AquariumStore.h"

namespace ximo {

struct MenuState {
  QString pauseTitle;       // "暂停画面" or "继续游动"
  QString fullScreenTitle;  // "进入全屏" or "退出全屏"
  bool swimmerChecked;
  bool pinChecked;
};

MenuState menuState(const AquariumStore& store);

}  // namespace ximo
