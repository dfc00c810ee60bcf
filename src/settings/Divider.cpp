// Painting of the horizontal rule.
#include "settings/Divider.h"

#include <QPainter>

#include "settings/Theme.h"

namespace ximo {

// Paints a rule that stretches with its layout but stays one logical pixel high, fading the
// theme's separator colour through the painter's opacity.
Divider::Divider(qreal opacity, QWidget* parent) : QWidget(parent), opacity_(opacity) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.fillRect(rect(), theme::separator());
}

}  // namespace ximo
