// The settings panel window: a frameless tool window that belongs to the tank window (so it
// stays above it), holding a slim titlebar strip with a close button and the SettingsView, and
// sized to fit them. Closing only hides it; the shell creates it once and keeps it.
//
// Frameless rather than a window-manager tool frame: Linux window managers would draw their
// own light or dark titlebar, and most would show the title, over a panel whose look is fixed;
// the strip keeps the panel one dark piece, like the tank's own chrome, on every desktop.
#pragma once

#include <QPointF>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "model/AquariumStore.h"
#include "settings/SettingsView.h"

namespace ximo {

class SettingsPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int titlebarHeight = 26;

  // `tank` is the tank window, the panel's parent; the other arguments go to the SettingsView
  // (`unavailable` disables the switches the window system cannot serve).
  SettingsPanel(AquariumStore& store, std::function<void(bool)> widthEditingChanged,
                std::filesystem::path resourceDirectory, const UnavailableSwitches& unavailable,
                QWidget* tank);

  SettingsView& view() const { return *view_; }
  // The strip above the view; the shell makes it move the panel.
  QWidget* titlebar() const { return titlebar_; }

  // The panel's frame size is QWidget::frameSize() (the window has no system frame, so it is
  // also its size). Moves the frame's top-left corner to a point of Qt screen coordinates,
  // rounded to whole points; does nothing when it is there already.
  void moveFrameTo(const QPointF& topLeft);

  // Shows the panel in front and gives it the keyboard.
  void present();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* titlebar_;
  SettingsView* view_;
};

}  // namespace ximo
