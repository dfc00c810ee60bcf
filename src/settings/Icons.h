// The program's icon set, named by symbol ("pin", "play.fill", …): glyphs of the Material Design
// icons font, drawn by code point so no ligature support is needed. Where the font is missing the
// icons are drawn as simple vector shapes instead (IconDrawings.h), never as boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <string_view>

class QPainter;

namespace ximo {

// The Material Design icons font at a pixel size; the font is loaded once per process.
QFont iconFont(qreal pixelSize);
// The glyph (one character of iconFont()) for a symbol name; empty for an unknown name and when
// the font is not available (use paintIcon(), which falls back to vector drawings).
QString iconGlyph(std::string_view symbol);
// Draws the symbol's glyph, `pixelSize` high (the em square; the drawing fills about 5/6 of it, as
// on the Material grid), centred in `box`; an unknown name draws nothing. `embolden` (pixels)
// thickens the strokes, for the heavier weights the single-weight font does not have.
void paintIcon(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& color,
               qreal pixelSize, qreal embolden = 0);

// Whether the icon font was found (false means the vector drawings are in use).
bool iconFontAvailable();

}  // namespace ximo
