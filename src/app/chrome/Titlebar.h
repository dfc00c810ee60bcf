// The tank window's own titlebar, drawn over the top of the canvas: the close, minimize and zoom
// lights at the left, then the menu button (the header-bar convention: both menus as one popup,
// on desktops that show neither a global menu nor a tray), the title in the middle and an
// accessory view (the strip of tank buttons) at the right. It is transparent; pressing and
// dragging it moves the window, like a titlebar; a secondary click opens the settings, as on
// the rest of the canvas.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "app/chrome/TankCommands.h"
#include "app/chrome/TitlebarButton.h"
#include "app/chrome/WindowLights.h"

namespace ximo {

class Titlebar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int barHeight = 28;
  static constexpr int menuGap = 10;  // between the lights and the menu button
  static constexpr int titleGap = 8;  // the least room kept on each side of the title

  explicit Titlebar(const TankCommands& commands, QWidget* parent = nullptr);

  // Puts a view at the right end, vertically centred; the titlebar keeps it there on every resize.
  void setAccessory(QWidget* accessory);
  // The menu the menu button pops up, below the button.
  void setMenu(QMenu* menu);
  QWidget* accessory() const { return accessory_; }
  WindowLights* windowLights() const { return buttons_; }
  // The menu button on its plate (hidden with the chrome).
  QWidget* menuPlate() const { return menuPlate_; }
  TitlebarButton* menuButton() const { return menuButton_; }
  QLabel* title() const { return title_; }
  // Sets the title's text; the titlebar centres it, or moves and elides it where the lights, the
  // menu button or the strip would cover it.
  void setTitle(const QString& title);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void layoutChildren();
  void popUpMenu();

  std::function<void()> openSettings_;
  WindowLights* buttons_;
  QWidget* menuPlate_;
  TitlebarButton* menuButton_;
  QLabel* title_;
  QString fullTitle_;
  QWidget* accessory_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace ximo
