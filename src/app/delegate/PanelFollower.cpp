// The settings panel following the tank window.
#include "app/delegate/PanelFollower.h"

#include <algorithm>

#include "app/window/AquariumWindow.h"
#include "settings/PanelPlacement.h"

namespace ximo {

// Keeps the panel beside the tank by passing each trigger through follows() to placeBeside();
// place() skips that check and needs only a panel. The single-shot timer throttles reported moves.
// The repeating one polls the tank's frame during a window manager's move until
// frameWhileButtonHeld() returns nothing.
PanelFollower::PanelFollower(AquariumWindow& tank, std::function<int()> framesPerSecond)
    : tank_(tank), framesPerSecond_(std::move(framesPerSecond)) {
  moveTimer_.setSingleShot(true);
  connect(&moveTimer_, &QTimer::timeout, this, &PanelFollower::follow);
  connect(&systemMoveTimer_, &QTimer::timeout, this, &PanelFollower::followSystemMove);
}

void PanelFollower::place() {
  if (panel_) placeBeside(QRectF(tank_.frameGeometry()));
}

void PanelFollower::follow() {
  if (follows()) place();
}

void PanelFollower::tankMoved() {
  // Moves during the wait are dropped, not queued: the timeout calls follow(), which reads the
  // position current by then.
  if (moveTimer_.isActive()) return;
  follow();
  moveTimer_.start(frameMs());
}

void PanelFollower::systemMoveStarted() {
  if (panel_ && panel_->isVisible()) systemMoveTimer_.start(frameMs());
}

void PanelFollower::setEditingWidth(bool editing) {
  editingWidth_ = editing;
  if (!editing) follow();
}

bool PanelFollower::follows() const {
  return panel_ && panel_->isVisible() && !editingWidth_ && !tank_.inLiveResize();
}

void PanelFollower::placeBeside(const QRectF& tank) {
  const QRectF frame =
      settingsPanelGeometry(tank, QSizeF(panel_->frameSize()), QRectF(tank_.workArea()));
  panel_->moveFrameTo(frame.topLeft());
}

void PanelFollower::followSystemMove() {
  const auto frame = tank_.frameWhileButtonHeld();
  if (!frame) {
    systemMoveTimer_.stop();
    return;
  }
  if (follows()) placeBeside(QRectF(*frame));
}

int PanelFollower::frameMs() const {
  // 60 frames per second give 16 ms; a rate of zero or less counts as 1, giving 1000 ms instead of
  // a division by zero.
  return 1000 / std::max(1, framesPerSecond_());
}

}  // namespace ximo
