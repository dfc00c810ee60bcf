// Painting the program's icon at the usual sizes.
#include "app/chrome/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ximo {

namespace {

// Drawn on a 64 × 64 grid.
QPixmap paintIcon(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined, so it is cleared first; the corners outside the tile
  // stay transparent.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Everything below is in grid units: at size 16 the factor is 0.25, so the 60-unit tile covers
  // 15 pixels.
  painter.scale(size / 64.0, size / 64.0);

  QLinearGradient water(0, 0, 0, 64);
  water.setColorAt(0, QColor(0x1d, 0x5c, 0x5a));
  water.setColorAt(1, QColor(0x07, 0x1e, 0x22));
  QPainterPath tile;
  tile.addRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
  painter.fillPath(tile, water);

  painter.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
  painter.drawLine(QPointF(10, 17), QPointF(54, 17));  // the water surface

  QPainterPath fish;
  // Body and tail overlap between x 44 and 46 and run the same way round; the default odd-even
  // rule would leave a hole there.
  fish.setFillRule(Qt::WindingFill);
  fish.moveTo(14, 38);
  fish.cubicTo(22, 26, 38, 26, 46, 38);
  fish.cubicTo(38, 50, 22, 50, 14, 38);
  fish.moveTo(44, 38);
  fish.lineTo(54, 30);
  fish.lineTo(54, 46);
  fish.closeSubpath();
  painter.fillPath(fish, QColor::fromRgbF(0.55f, 0.94f, 0.79f));
  painter.setBrush(QColor(0x07, 0x1e, 0x22));
  // Otherwise the water line's pen would outline the ellipses below.
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(22, 36), 2, 2);

  painter.setBrush(QColor(255, 255, 255, 120));
  painter.drawEllipse(QPointF(12, 26), 2, 2);
  painter.drawEllipse(QPointF(16, 22), 1.4, 1.4);
  return pixmap;
}

}  // namespace

QIcon appIcon() {
  QIcon icon;
  // Each size is painted from the shapes, not scaled from another pixmap.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(paintIcon(size));
  return icon;
}

}  // namespace ximo
