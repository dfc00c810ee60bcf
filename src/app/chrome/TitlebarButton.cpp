// Painting of the titlebar strip's buttons.
#include "app/chrome/TitlebarButton.h"

#include <QPainter>
#include <QPainterPath>

#include "settings/Icons.h"

namespace ximo {

namespace {

// Paints a flat button from the state given to configure(), Qt's own enabled and pressed state,
// and a hover flag kept by the enter and leave events. The setters and pointer events record state
// and ask for a repaint; paintEvent() then derives the whole look afresh, backgrounds first, then
// the icon and its title.
const QColor activeTint = QColor::fromRgbF(0.55f, 0.94f, 0.79f);
// The system's mint on a dark appearance, at 0.18 opacity behind a button that is on.
const QColor activeBackground = QColor::fromRgbF(0.40f, 0.83f, 0.81f, 0.18f);

}  // namespace

TitlebarButton::TitlebarButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  QFont font = this->font();
  font.setPixelSize(11);
  font.setWeight(QFont::Medium);
  setFont(font);
}

void TitlebarButton::configure(const std::string& symbol, const QString& label, bool active) {
  symbol_ = symbol;
  active_ = active;
  setAccessibleName(label);
  update();
}

QColor TitlebarButton::tint() const {
  return active_ ? activeTint : QColor(Qt::white);
}

void TitlebarButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The opacity holds for everything painted after it, so backgrounds, icon and title fade
  // together.
  if (!isEnabled()) painter.setOpacity(0.35);  // a setting this desktop does not allow
  const QRectF box = rect();
  QPainterPath shape;
  shape.addRoundedRect(box, cornerRadius, cornerRadius);
  if (active_) painter.fillPath(shape, activeBackground);
  // A press takes precedence over hovering, and either lies over the mint background, so a button
  // that is on still shows it.
  if (isDown()) {
    painter.fillPath(shape, QColor(255, 255, 255, 40));
  } else if (hovered_) {
    painter.fillPath(shape, QColor(255, 255, 255, 18));
  }

  const QColor colour = tint();
  const QString title = text();
  if (title.isEmpty()) {
    paintIcon(painter, box, symbol_, colour, iconSize, 0.3);
    return;
  }
  // Icon before the title, the pair centred in the button.
  const QFontMetricsF metrics(font());
  const double gap = 3;
  // With a title 40 wide the content is 13 + 3 + 40 = 56; in a button 80 wide it starts at 40 - 28
  // = 12 and the title at 28.
  const double contentWidth = iconSize + gap + metrics.horizontalAdvance(title);
  const double left = box.center().x() - contentWidth / 2;
  paintIcon(painter, QRectF(left, box.top(), iconSize, box.height()), symbol_, colour, iconSize,
            0.3);
  painter.setPen(colour);
  painter.setFont(font());
  painter.drawText(QRectF(left + iconSize + gap, box.top(), contentWidth, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
}

void TitlebarButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TitlebarButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace ximo
