// The width slider's painting, pointer handling and span.
#include "settings/WidthSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "settings/Theme.h"

namespace ximo {

namespace {
// Replaces QSlider's mouse handling and painting but keeps its integer range, value and keyboard
// steps. setSpan() brings widths in as ticks, and valueChanged takes the user's moves back out as
// widthMoved() in points. A drag runs between setSliderDown(true) and setSliderDown(false), which
// emit sliderPressed() and sliderReleased(). knobRect() and valueAt() are inverse mappings between
// value and pixels and must change together.
constexpr qreal knobSize = 16;
constexpr qreal trackHeight = 4;

int ticks(double points) {
  return int(std::lround(points * WidthSlider::ticksPerPoint));
}
}  // namespace

WidthSlider::WidthSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setFixedHeight(20);
  setFocusPolicy(Qt::TabFocus);
  setSingleStep(ticksPerPoint);
  setPageStep(50 * ticksPerPoint);
  // QSlider tracks by default, so the value follows the knob and widthMoved() goes out during a
  // drag, not just at its end.
  connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
    if (!showingSpan_) emit widthMoved(double(value) / ticksPerPoint);
  });
}

void WidthSlider::setSpan(const WidthSliderSpan& span) {
  // Raised before setRange(), which can clamp the old value and emit valueChanged by itself. The
  // range goes first because setValue() clamps to the current one.
  showingSpan_ = true;
  setRange(ticks(span.minimum), ticks(span.maximum));
  setValue(ticks(span.position));
  showingSpan_ = false;
}

QRectF WidthSlider::knobRect() const {
  const qreal travel = width() - knobSize;
  const qreal range = maximum() - minimum();
  // For a width of 200 and a range of 4200 to 8200, position 6200 gives 0.5 × 184 = 92, a knob
  // centred at 100. An empty range puts the knob at the left end.
  const qreal fraction = range > 0 ? (sliderPosition() - minimum()) / range : 0;
  return {fraction * travel, (height() - knobSize) / 2, knobSize, knobSize};
}

int WidthSlider::valueAt(qreal knobCentreX) const {
  const qreal travel = width() - knobSize;
  if (travel <= 0) return minimum();
  // The inverse of knobRect(): a centre at 100 gives (100 − 8) / 184 = 0.5. Clamping holds the
  // value at an end when the pointer leaves the track.
  const qreal fraction = std::clamp((knobCentreX - knobSize / 2) / travel, 0.0, 1.0);
  return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

void WidthSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const QRectF knob = knobRect();
  const qreal x = event->position().x();
  // A knob grabbed off-centre keeps that distance and does not jump; a press elsewhere centres it
  // under the pointer.
  grabOffset_ = knob.contains(event->position()) ? x - knob.center().x() : 0;
  setSliderDown(true);
  setSliderPosition(valueAt(x - grabOffset_));
  event->accept();
}

void WidthSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!isSliderDown()) {
    event->ignore();
    return;
  }
  setSliderPosition(valueAt(event->position().x() - grabOffset_));
  event->accept();
}

void WidthSlider::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button does not end a drag made with the left one.
  if (event->button() != Qt::LeftButton || !isSliderDown()) {
    event->ignore();
    return;
  }
  setSliderDown(false);
  event->accept();
}

void WidthSlider::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

void WidthSlider::hideEvent(QHideEvent* event) {
  // A hidden slider gets no release: end the drag now. (Disabling does the same in QSlider.)
  if (isSliderDown()) setSliderDown(false);
  QSlider::hideEvent(event);
}

void WidthSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.4);
  const QRectF knob = knobRect();
  const qreal y = (height() - trackHeight) / 2;
  // At a width of 200 the track runs from 6 to 194, so its round ends are centred on 8 and 192,
  // the outermost knob centres.
  const QRectF track(knobSize / 2 - trackHeight / 2, y, width() - knobSize + trackHeight,
                     trackHeight);
  QPainterPath groove;
  groove.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
  painter.fillPath(groove, QColor::fromRgbF(1, 1, 1, 0.14f));
  QPainterPath filled;
  filled.addRoundedRect(QRectF(track.left(), y, knob.center().x() - track.left(), trackHeight),
                        trackHeight / 2, trackHeight / 2);
  painter.fillPath(filled, isEnabled() ? theme::seaTint() : QColor::fromRgbF(1, 1, 1, 0.35f));

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.25f));
  painter.drawEllipse(knob.translated(0, 0.75));
  painter.setBrush(isSliderDown() ? QColor::fromRgbF(0.9f, 0.92f, 0.92f) : QColor(Qt::white));
  painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
  if (hasFocus()) theme::paintFocusRing(painter, knob, knobSize / 2);
}

}  // namespace ximo
