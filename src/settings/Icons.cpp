// Icon glyphs from Debian's Material Design icons font (fonts-material-design-icons-iconfont),
// looked up by code point. The font is registered and its glyph outlines taken once; painting
// fills the outlines, so icons stay sharp at every size and device pixel ratio.
#include "settings/Icons.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cmath>

#include "settings/IconDrawings.h"

namespace ximo {

namespace {

struct Glyph {
  std::string_view symbol;
  char32_t codePoint;  // Material icon name in the comment
};

constexpr std::array<Glyph, 13> glyphs{{
    {"minus", 0xe15b},                   // remove
    {"plus", 0xe145},                    // add
    {"water.waves", 0xe176},             // waves
    {"sun.and.horizon", 0xe1c6},         // wb_twilight
    {"figure.pool.swim", 0xeb48},        // pool
    {"arrow.left.and.right", 0xe8d4},    // swap_horiz
    {"pin", 0xf10d},                     // push_pin
    {"macwindow.on.rectangle", 0xea14},  // dynamic_feed: windows stacked on one another
    {"hand.tap", 0xe913},                // touch_app
    {"play.fill", 0xe037},               // play_arrow
    {"pause.fill", 0xe034},              // pause
    {"slider.horizontal.3", 0xe429},     // tune
    {"line.3.horizontal", 0xe5d2},       // menu
}};

constexpr const char* fontFile =
    "fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr const char* fontFamily = "Material Icons";
constexpr qreal referenceSize = 240;  // pixel size at which the outlines are kept

// The loaded font: its family and each glyph's outline at the reference size, the em square
// spanning x 0…referenceSize and y −referenceSize…0 (the font's ascent is one em, descent 0).
struct LoadedFont {
  QString family;
  std::array<QPainterPath, glyphs.size()> outlines;
  std::array<bool, glyphs.size()> present{};
};

QRawFont openRawFont(QString& family) {
  const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, fontFile);
  if (!path.isEmpty()) {
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) {
      family = families.first();
      return QRawFont(path, referenceSize);
    }
  }
  // Not at the Debian location: the font may still be installed elsewhere.
  if (QFontDatabase::families().contains(fontFamily)) {
    family = fontFamily;
    QFont font(family);
    font.setPixelSize(int(referenceSize));
    return QRawFont::fromFont(font);
  }
  return {};
}

const LoadedFont& loadedFont() {
  static const LoadedFont font = [] {
    LoadedFont loaded;
    QString family;
    const QRawFont raw = openRawFont(family);
    if (!raw.isValid()) return loaded;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      if (!raw.supportsCharacter(glyphs[i].codePoint)) continue;
      const QList<quint32> indexes =
          raw.glyphIndexesForString(QString::fromUcs4(&glyphs[i].codePoint, 1));
      if (indexes.isEmpty() || indexes.first() == 0) continue;
      loaded.outlines[i] = raw.pathForGlyph(indexes.first());
      loaded.present[i] = !loaded.outlines[i].isEmpty();
    }
    if (std::any_of(loaded.present.begin(), loaded.present.end(), [](bool p) { return p; })) {
      loaded.family = family;
    }
    return loaded;
  }();
  return font;
}

// Index of the symbol in `glyphs`, or glyphs.size().
std::size_t glyphIndex(std::string_view symbol) {
  const auto it = std::find_if(glyphs.begin(), glyphs.end(),
                               [symbol](const Glyph& g) { return g.symbol == symbol; });
  return std::size_t(it - glyphs.begin());
}

// Paints a symbol on demand at whatever size and pixel ratio a widget asks for.
class GlyphIconEngine : public QIconEngine {
 public:
  GlyphIconEngine(std::string_view symbol, const QColor& color, qreal pixelSize)
      : symbol_(symbol), color_(color), pixelSize_(pixelSize) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QColor color = color_;
    if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.35f);
    // The glyph keeps its proportion to the icon's natural size when drawn larger or smaller.
    const qreal natural = std::ceil(pixelSize_);
    const qreal scale = natural > 0 ? std::min(rect.width(), rect.height()) / natural : 0;
    paintIcon(*painter, QRectF(rect), symbol_, color, pixelSize_ * scale);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int natural = int(std::ceil(pixelSize_));
    return QSize(std::min(size.width(), natural), std::min(size.height(), natural));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    const int natural = int(std::ceil(pixelSize_));
    return {QSize(natural, natural)};
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1);
  }

  // `size` is in device pixels; `scale` is the device pixel ratio the pixmap is drawn for.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    QPixmap pixmap(size);
    if (pixmap.isNull() || !(scale > 0)) return pixmap;
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(scale);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
    return pixmap;
  }

  QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
  QString key() const override { return QStringLiteral("ximo.glyph"); }

 private:
  std::string symbol_;
  QColor color_;
  qreal pixelSize_;
};

}  // namespace

bool iconFontAvailable() {
  return !loadedFont().family.isEmpty();
}

QFont iconFont(qreal pixelSize) {
  const LoadedFont& font = loadedFont();
  QFont result = font.family.isEmpty() ? QFont() : QFont(font.family);
  result.setPixelSize(std::max(1, int(std::lround(pixelSize))));
  return result;
}

QString iconGlyph(std::string_view symbol) {
  const std::size_t index = glyphIndex(symbol);
  if (index == glyphs.size() || !loadedFont().present[index]) return {};
  return QString::fromUcs4(&glyphs[index].codePoint, 1);
}

QIcon icon(std::string_view symbol, const QColor& color, qreal pixelSize) {
  return QIcon(new GlyphIconEngine(symbol, color, pixelSize));
}

void paintIcon(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& color,
               qreal pixelSize, qreal embolden) {
  if (!(pixelSize > 0)) return;
  const std::size_t index = glyphIndex(symbol);
  if (index == glyphs.size()) return;
  const LoadedFont& font = loadedFont();
  if (!font.present[index]) {
    drawIconShape(painter,
                  QRectF(QPointF(0, 0), QSizeF(pixelSize, pixelSize))
                      .translated(box.center() - QPointF(pixelSize / 2, pixelSize / 2)),
                  symbol, color);
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.center());
  painter.scale(pixelSize / referenceSize, pixelSize / referenceSize);
  painter.translate(-referenceSize / 2, referenceSize / 2);
  if (embolden > 0) {
    painter.setPen(QPen(color, embolden * referenceSize / pixelSize, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.setBrush(color);
  painter.drawPath(font.outlines[index]);
  painter.restore();
}

}  // namespace ximo
