// Colour values and font choice of the settings panel.
#include "settings/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QStringList>

namespace ximo::theme {

namespace {

// Supplies the panel's colours, fonts, text labels and focus outline as free functions. Colours
// are built anew on each call, while each font function looks up its family once and then only
// sizes it. The font functions query Qt's font database, so the application object must exist
// before their first call.
QColor srgb(float red, float green, float blue, float alpha = 1) {
  return QColor::fromRgbF(red, green, blue, alpha);
}

QColor white(float alpha) {
  return srgb(1, 1, 1, alpha);
}

// The first installed family of the list, or an empty string.
QString firstInstalled(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  // The order of the argument is the order of preference; the order of the installed list plays no
  // part.
  for (const QString& family : families) {
    if (installed.contains(family)) return family;
  }
  return {};
}

QFont sized(const QString& family, int pixelSize, QFont::Weight weight) {
  QFont font = family.isEmpty() ? QApplication::font() : QFont(family);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

}  // namespace

QColor seaTint() {
  return srgb(0.49f, 0.87f, 0.74f);
}
QColor gradientStart() {
  return srgb(0.09f, 0.155f, 0.15f);
}
QColor gradientEnd() {
  return srgb(0.055f, 0.098f, 0.103f);
}
QColor panelBackground() {
  return srgb(0.09f, 0.15f, 0.15f);
}
QColor selectedSegmentText() {
  return srgb(0.04f, 0.14f, 0.12f);
}
QColor labelWhite() {
  return white(0.9f);
}
QColor secondaryText() {
  return white(0.55f);
}
QColor stepButtonFill() {
  return white(0.065f);
}
QColor trackFill() {
  return white(0.07f);
}
QColor separator() {
  return white(0.12f);
}

QFont uiFont(int pixelSize, QFont::Weight weight) {
  // Looked up on the first call and kept for the life of the process, so the font list is not
  // searched for every label; a font installed later goes unnoticed.
  static const QString family = firstInstalled({"Noto Sans CJK SC", "WenQuanYi Micro Hei"});
  return sized(family, pixelSize, weight);
}

QFont serifFont(int pixelSize, QFont::Weight weight) {
  static const QString family = firstInstalled(
      {"Noto Serif CJK SC", "Source Han Serif SC", "Noto Serif CJK TC", "AR PL UMing CN"});
  // Going through uiFont() tries the CJK sans families first; sized() with an empty family would
  // drop straight to the application's font.
  if (family.isEmpty()) return uiFont(pixelSize, weight);
  return sized(family, pixelSize, weight);
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor ring = seaTint();
  ring.setAlphaF(0.75f);
  painter.setPen(QPen(ring, 1.5));
  painter.setBrush(Qt::NoBrush);
  // Half of the 1.5 pen is 0.75, so this inset keeps the whole stroke inside the rectangle, where
  // the widget's edge cannot clip it.
  painter.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
  painter.restore();
}

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  QPalette palette = label->palette();
  // QLabel draws its text in the WindowText role. Set without a colour group, the colour also
  // holds while the label is disabled.
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

}  // namespace ximo::theme
