// The strip of five tank buttons at the right of the titlebar: feed, pause/resume, swimmer
// effect, pin on top, settings. The buttons only send commands; their look follows the store.
#pragma once

#include <QWidget>

#include "app/chrome/TankCommands.h"
#include "app/chrome/Titlebar.h"
#include "app/chrome/TitlebarButton.h"
#include "model/AquariumStore.h"

namespace ximo {

class TankButtonStrip {
 public:
  static constexpr int feedWidth = 56;  // the one button with a title
  static constexpr int spacing = 2;
  static constexpr int accessoryExtraWidth = 8;  // the strip hugs the left of a wider view

  TankButtonStrip();
  ~TankButtonStrip();
  TankButtonStrip(const TankButtonStrip&) = delete;
  TankButtonStrip& operator=(const TankButtonStrip&) = delete;

  // Builds the strip, brings it in line with the store and puts it into the titlebar's right end.
  void install(Titlebar& titlebar, const TankCommands& commands, const AquariumStore& store);
  // Brings the pause, swimmer and pin buttons in line with the store.
  void refresh(const AquariumStore& store);

  // The accessory view holding the strip (hidden with the chrome); empty before install().
  QWidget* view() const { return view_; }
  TitlebarButton& play() const { return *play_; }
  TitlebarButton& swimmer() const { return *swimmer_; }
  TitlebarButton& pin() const { return *pin_; }

 private:
  // Owned by the strip once installed; until then by this object.
  TitlebarButton* play_;
  TitlebarButton* swimmer_;
  TitlebarButton* pin_;
  QWidget* view_ = nullptr;
};

}  // namespace ximo
