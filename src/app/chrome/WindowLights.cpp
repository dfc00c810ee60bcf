// The three window lights and their symbols.
#include "app/chrome/WindowLights.h"

#include <QPainter>
#include <QPainterPath>

namespace ximo {

namespace {

// Draws three round window buttons that share one state. WindowLights creates the lights as its
// children, holds their opacity and the hover flag, and repaints all three when either is set.
// Each WindowLight reads both back through its parent while painting, so a light keeps no copy
// that could fall out of step.
QColor lightColour(WindowLight::Kind kind) {
  switch (kind) {
    case WindowLight::Kind::close:
      return QColor(0xff, 0x5f, 0x57);
    case WindowLight::Kind::minimize:
      return QColor(0xfe, 0xbc, 0x2e);
    case WindowLight::Kind::zoom:
      return QColor(0x28, 0xc8, 0x40);
  }
  return {};
}

QString buttonName(WindowLight::Kind kind) {
  switch (kind) {
    case WindowLight::Kind::close:
      return QStringLiteral("关闭");
    case WindowLight::Kind::minimize:
      return QStringLiteral("最小化");
    case WindowLight::Kind::zoom:
      return QStringLiteral("全屏");
  }
  return {};
}

// The symbol on a light, drawn in a 12-point box centred on the origin.
void paintSymbol(QPainter& painter, WindowLight::Kind kind) {
  QPen pen(QColor(0, 0, 0, 150), 1.2, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  switch (kind) {
    case WindowLight::Kind::close:
      painter.drawLine(QPointF(-2.6, -2.6), QPointF(2.6, 2.6));
      painter.drawLine(QPointF(-2.6, 2.6), QPointF(2.6, -2.6));
      break;
    case WindowLight::Kind::minimize:
      painter.drawLine(QPointF(-3, 0), QPointF(3, 0));
      break;
    case WindowLight::Kind::zoom: {
      // Two triangles pointing apart: full screen.
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0, 0, 0, 150));
      QPainterPath arrows;
      // The second triangle is the first one mirrored through the origin. Their long edges run
      // along x + y = -2 and x + y = 2, which leaves a diagonal gap between them.
      arrows.moveTo(-3, -3);
      arrows.lineTo(1, -3);
      arrows.lineTo(-3, 1);
      arrows.closeSubpath();
      arrows.moveTo(3, 3);
      arrows.lineTo(-1, 3);
      arrows.lineTo(3, -1);
      arrows.closeSubpath();
      painter.drawPath(arrows);
      break;
    }
  }
}

}  // namespace

WindowLight::WindowLight(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  setFixedSize(diameter, diameter);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  setAccessibleName(buttonName(kind));
}

void WindowLight::paintEvent(QPaintEvent*) {
  // With another kind of parent the cast gives null: the light is then opaque and shows no symbol.
  auto* group = qobject_cast<WindowLights*>(parentWidget());
  const double opacity = group ? group->opacity() : 1;
  // Only the painting is skipped; the widget stays shown and keeps receiving clicks.
  if (opacity <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity);
  QColor colour = lightColour(kind_);
  if (isDown()) colour = colour.darker(125);
  painter.setPen(QPen(colour.darker(115), 0.5));
  painter.setBrush(colour);
  // The inset is half the 0.5 pen, so the outline ends at the widget's edge instead of being cut
  // off: 11.5 across plus 0.25 on either side is 12.
  painter.drawEllipse(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
  if (group && group->symbolsShown()) {
    // paintSymbol() draws around the origin, so the origin moves to the light's centre first.
    painter.translate(QRectF(rect()).center());
    paintSymbol(painter, kind_);
  }
}

WindowLights::WindowLights(QWidget* parent) : QWidget(parent) {
  const WindowLight::Kind kinds[] = {WindowLight::Kind::close, WindowLight::Kind::minimize,
                                     WindowLight::Kind::zoom};
  for (int i = 0; i < 3; ++i) {
    buttons_[i] = new WindowLight(kinds[i], this);
    // The lights start at 0, 20 and 40, and the group is 3 * 12 + 2 * 8 = 52 wide.
    buttons_[i]->move(i * (WindowLight::diameter + spacing), 0);
  }
  setFixedSize(3 * WindowLight::diameter + 2 * spacing, WindowLight::diameter);
}

WindowLight* WindowLights::button(WindowLight::Kind kind) const {
  // The kind serves as the index, so the enumeration and the kinds array in the constructor must
  // keep the same order.
  return buttons_[static_cast<int>(kind)];
}

void WindowLights::setOpacity(double opacity) {
  opacity_ = opacity;
  for (WindowLight* button : buttons_) button->update();
}

// Moving from the group onto one of its lights sends the group no leave event, so the symbols stay
// while the pointer crosses lights and gaps.
void WindowLights::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  for (WindowLight* button : buttons_) button->update();
  QWidget::enterEvent(event);
}

void WindowLights::leaveEvent(QEvent* event) {
  hovered_ = false;
  for (WindowLight* button : buttons_) button->update();
  QWidget::leaveEvent(event);
}

}  // namespace ximo
