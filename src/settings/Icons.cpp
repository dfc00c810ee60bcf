// Icon glyphs from Debian's Material Design icons font (fonts-material-design-icons-iconfont),
// looked up by code point. The font is registered and its glyph outlines taken once; painting
// fills the outlines, so icons stay sharp at every size and device pixel ratio.
#include "settings/Icons.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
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
