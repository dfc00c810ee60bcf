// Painting of section titles.
#include "settings/IconTitle.h"

#include <QFontMetrics>
#include <QPainter>

#include "settings/Icons.h"
#include "settings/Theme.h"

namespace ximo {

namespace {
constexpr int iconBox = 18;      // square the icon is centred in
constexpr qreal glyphSize = 17;  // the icon font's grid pads its glyphs; this matches 13 pt text
constexpr int iconSpacing = 6;
}  // namespace

IconTitle::IconTitle(const QString& text, std::string_view symbol, QWidget* parent)
    : QLabel(text, parent), symbol_(symbol) {
  setFont(theme::uiFont(13, QFont::DemiBold));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize IconTitle::sizeHint() const {
  const QFontMetrics metrics(font());
  return {iconBox + iconSpacing + metrics.horizontalAdvance(text()),
          std::max(iconBox, metrics.height())};
}

void IconTitle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF iconRect(0, (height() - iconBox) / 2.0, iconBox, iconBox);
  paintIcon(painter, iconRect, symbol_, theme::labelWhite(), glyphSize);
  painter.setFont(font());
  painter.setPen(theme::labelWhite());
  painter.drawText(QRect(iconBox + iconSpacing, 0, width() - iconBox - iconSpacing, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace ximo
