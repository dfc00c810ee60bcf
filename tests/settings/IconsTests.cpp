// The icon set: every symbol the program uses has a real glyph in the installed font, icons
// draw in their colour, the vector fallbacks draw every symbol, and
// unknown names draw nothing without failing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <array>
#include <string_view>

#include "settings/IconDrawings.h"
#include "settings/Icons.h"

namespace ximo {
namespace {

// Checks the two ways an icon can be drawn, as a font glyph and as a drawn shape, over one shared
// list of symbol names. The drawing tests paint into a clear 48 by 48 image, end the painter and
// then judge the result by its summed alpha, so they need no reference pictures. A name added here
// therefore needs a glyph of its own in the font and a fallback shape, and the array size must
// grow with it.
constexpr std::array<std::string_view, 13> symbols{"minus",
                                                   "plus",
                                                   "water.waves",
                                                   "sun.and.horizon",
                                                   "figure.pool.swim",
                                                   "arrow.left.and.right",
                                                   "pin",
                                                   "macwindow.on.rectangle",
                                                   "hand.tap",
                                                   "play.fill",
                                                   "pause.fill",
                                                   "slider.horizontal.3",
                                                   "line.3.horizontal"};

// Sum of alpha over the image, and the largest alpha.
struct Ink {
  double total = 0;
  int strongest = 0;
};

// The sum weighs coverage by opacity: 20 solid pixels give 20 × 255 = 5100, and about 40
// half-transparent ones give the same.
Ink inkOf(const QImage& image) {
  Ink ink;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const int alpha = qAlpha(argb.pixel(x, y));
      ink.total += alpha;
      ink.strongest = std::max(ink.strongest, alpha);
    }
  }
  return ink;
}

QImage blank() {
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

TEST(Icons, EverySymbolHasAGlyphOfTheInstalledFont) {
  // Without the font Qt would substitute another family, and the checks below would then be about
  // that one.
  ASSERT_TRUE(iconFontAvailable()) << "fonts-material-design-icons-iconfont is installed";
  const QRawFont raw = QRawFont::fromFont(iconFont(24));
  for (std::string_view symbol : symbols) {
    const QString glyph = iconGlyph(symbol);
    // Counted in code points, because a character above U+FFFF takes two QChars. The assert also
    // keeps first() off an empty list.
    ASSERT_EQ(glyph.toUcs4().size(), 1) << symbol;
    EXPECT_TRUE(raw.supportsCharacter(glyph.toUcs4().first())) << symbol;
  }
  // Distinct symbols are distinct glyphs.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    // Starting at i + 1 compares each pair once and no symbol with itself.
    for (std::size_t j = i + 1; j < symbols.size(); ++j) {
      EXPECT_NE(iconGlyph(symbols[i]), iconGlyph(symbols[j])) << symbols[i] << " " << symbols[j];
    }
  }
}

TEST(Icons, DrawInTheirColour) {
  for (std::string_view symbol : symbols) {
    QImage image = blank();
    QPainter painter(&image);
    paintIcon(painter, QRectF(0, 0, 48, 48), symbol, QColor(255, 0, 0), 48);
    painter.end();
    EXPECT_GT(inkOf(image).total, 255 * 20) << symbol;
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y) {
      for (int x = 0; x < image.width() && !red; ++x) {
        const QColor c = image.pixelColor(x, y);
        // Needs a fully opaque pixel, since antialiased edges carry partial alpha. One pure red
        // pixel is enough and ends both loops.
        red = c.alpha() == 255 && c.red() == 255 && c.green() == 0 && c.blue() == 0;
      }
    }
    EXPECT_TRUE(red) << symbol;
  }
}

TEST(Icons, FallbackShapesDrawEverySymbol) {
  for (std::string_view symbol : symbols) {
    QImage image = blank();
    QPainter painter(&image);
    EXPECT_TRUE(drawIconShape(painter, QRectF(0, 0, 48, 48), symbol, Qt::white)) << symbol;
    painter.end();
    EXPECT_GT(inkOf(image).total, 255 * 30) << symbol;
  }
}

TEST(Icons, UnknownNamesDrawNothing) {
  EXPECT_TRUE(iconGlyph("no.such.symbol").isEmpty());
  QImage image = blank();
  QPainter painter(&image);
  EXPECT_FALSE(drawIconShape(painter, QRectF(0, 0, 48, 48), "no.such.symbol", Qt::white));
  paintIcon(painter, QRectF(0, 0, 48, 48), "no.such.symbol", Qt::white, 24);
  paintIcon(painter, QRectF(0, 0, 48, 48), "pin", Qt::white, 0);  // no size: nothing
  painter.end();
  // All three calls share this image, so a single zero sum covers the unknown name in both drawing
  // paths and the zero size.
  EXPECT_EQ(inkOf(image).total, 0);
}

}  // namespace
}  // namespace ximo
