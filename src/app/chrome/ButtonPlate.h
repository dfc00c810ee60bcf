// The rounded, translucent black plate that titlebar buttons sit on, so that they read over a
// bright tank: behind the strip of tank buttons and behind the menu button.
#pragma once

#include <QWidget>

namespace ximo {

class ButtonPlate : public QWidget {
 public:
  static constexpr double radius = 9;
  static constexpr int inset = 3;  // left and right of the buttons on it

  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ximo
