// Painting of the species rows' step buttons.
#include "settings/StepButton.h"

#include <QPainter>
#include <QPainterPath>

#include "settings/Icons.h"
#include "settings/Theme.h"

namespace ximo {

namespace {
constexpr qreal glyphSize = 15;  // the icon font's grid pads its glyphs; this matches 10 pt bold
constexpr qreal glyphWeight = 0.45;
}  // namespace

StepButton::StepButton(std::string_view symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
  setFixedSize(sizeHint());
  setToolTip(help);
  setAccessibleName(help);
  setFocusPolicy(Qt::TabFocus);
}

void StepButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(!isEnabled() ? 0.3 : isDown() ? 0.6 : 1.0);
  const QRectF face = QRectF(rect());
  QPainterPath shape;
  shape.addRoundedRect(face, 5, 5);
  painter.fillPath(shape, theme::stepButtonFill());
  paintIcon(painter, face, symbol_, Qt::white, glyphSize, glyphWeight);
  if (hasFocus()) theme::paintFocusRing(painter, face, 5);
}

}  // namespace ximo
