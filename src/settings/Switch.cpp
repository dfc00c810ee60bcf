// Painting of the on/off switch.
#include "settings/Switch.h"

#include <QPainter>
#include <QPainterPath>

#include "settings/Theme.h"

namespace ximo {

// Paints a checkable button as a pill with a knob at one end. QAbstractButton keeps the on/off
// state and handles clicks and keys; painting only reads the checked, down, enabled and focus
// states, so there is nothing else to keep in step.
Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::TabFocus);
}

bool Switch::hitButton(const QPoint& position) const {
  return rect().contains(position);
}

void Switch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.4);
  const QRectF track(rect());
  const qreal radius = track.height() / 2;
  QPainterPath pill;
  pill.addRoundedRect(track, radius, radius);
  painter.fillPath(pill, isChecked() ? theme::seaTint() : QColor::fromRgbF(1, 1, 1, 0.16f));

  const qreal inset = 2;
  const qreal knob = track.height() - 2 * inset;
  // With an 18-high track the knob is 18 − 2 × 2 = 14 wide, so x is 2 when off and 32 − 2 − 14 =
  // 16 when on.
  const qreal x = isChecked() ? track.right() - inset - knob : track.left() + inset;
  const QRectF knobRect(x, track.top() + inset, knob, knob);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.18f));  // a soft contact shadow
  painter.drawEllipse(knobRect.translated(0, 0.6));
  painter.setBrush(isDown() ? QColor::fromRgbF(0.88f, 0.9f, 0.9f) : QColor(Qt::white));
  painter.drawEllipse(knobRect);
  if (hasFocus()) theme::paintFocusRing(painter, track, radius);
}

}  // namespace ximo
