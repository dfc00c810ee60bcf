// The tank width slider: a QSlider on a scale of tenths of a point, painted small (a thin seaTint
// track and a white knob). A press anywhere on the track takes the knob there and starts a drag;
// the scroll wheel is left to the panel. Values are passed in points as doubles.
#pragma once

#include <QSlider>

#include "settings/WidthRules.h"

namespace ximo {

class WidthSlider : public QSlider {
  Q_OBJECT

 public:
  static constexpr int ticksPerPoint = 10;

  explicit WidthSlider(QWidget* parent = nullptr);

  // Shows a span without reporting it as a move.
  void setSpan(const WidthSliderSpan& span);
  double minimumWidth() const { return double(minimum()) / ticksPerPoint; }
  double maximumWidth() const { return double(maximum()) / ticksPerPoint; }
  double positionWidth() const { return double(value()) / ticksPerPoint; }

  QSize sizeHint() const override { return {200, 20}; }
  QSize minimumSizeHint() const override { return {60, 20}; }

 signals:
  // The user moved the slider (drag, click or keys) to a new width in points.
  void widthMoved(double width);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QRectF knobRect() const;
  int valueAt(qreal knobCentreX) const;

  bool showingSpan_ = false;
  qreal grabOffset_ = 0;  // from the knob's centre to where it was grabbed
};

}  // namespace ximo
