// Keeps the settings panel beside the tank window: placed when asked (the panel opens, the tank is
// resized, a live resize or full screen ends), at once and then at most once a frame while the
// tank is dragged, and frame by frame while the window manager moves it with the button held.
// The panel follows only while it shows, its width slider is not being dragged and no live resize
// is under way; the end of a width drag places it again.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "settings/SettingsPanel.h"

namespace ximo {

class AquariumWindow;

class PanelFollower : public QObject {
 public:
  // `framesPerSecond` is the tank's drawing rate, which paces the following.
  PanelFollower(AquariumWindow& tank, std::function<int()> framesPerSecond);

  void setPanel(SettingsPanel* panel) { panel_ = panel; }
  SettingsPanel* panel() const { return panel_; }

  // Places the panel beside the tank now, whether or not it follows.
  void place();
  // Places the panel beside the tank if it follows now.
  void follow();
  // The tank moved: follows at once, then at most once a frame, and once after the last move.
  void tankMoved();
  // A drag on the tank handed its move to the window manager.
  void systemMoveStarted();
  void setEditingWidth(bool editing);
  bool follows() const;

 private:
  void placeBeside(const QRectF& tank);
  void followSystemMove();
  int frameMs() const;

  AquariumWindow& tank_;
  std::function<int()> framesPerSecond_;
  QPointer<SettingsPanel> panel_;
  bool editingWidth_ = false;
  QTimer moveTimer_;        // re-places the panel at most once a frame while the tank moves
  QTimer systemMoveTimer_;  // follows a move by the window manager while the button is held
};

}  // namespace ximo
