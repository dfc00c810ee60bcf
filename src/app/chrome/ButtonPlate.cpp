// Painting of the button plate.
#include "app/chrome/ButtonPlate.h"

#include <QPainter>
#include <QPainterPath>

namespace ximo {

void ButtonPlate::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius, radius);
  // Nothing is painted outside the rounded shape, so the corners show what lies beneath; inside
  // it, black at 0.39 opacity darkens it.
  painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.39f));
}

}  // namespace ximo
