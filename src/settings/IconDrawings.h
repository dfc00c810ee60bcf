// Vector drawings of the program's icons, used when the icon font is missing. Each is drawn on a
// 24 × 24 grid scaled into a square; plain shapes that read as the symbol at small sizes.
#pragma once

#include <QColor>
#include <QRectF>
#include <string_view>

class QPainter;

namespace ximo {

// Draws the symbol into the largest square centred in `box`. False (and nothing drawn) for a
// symbol name it does not know.
bool drawIconShape(QPainter& painter, const QRectF& box, std::string_view symbol,
                   const QColor& color);

}  // namespace ximo
