// A small on/off switch: a 32 × 18 pill, seaTint when on, with a white knob.
#pragma once

#include <QAbstractButton>

namespace ximo {

class Switch : public QAbstractButton {
 public:
  explicit Switch(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {32, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
};

}  // namespace ximo
