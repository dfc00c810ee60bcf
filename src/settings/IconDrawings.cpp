// The fallback icon shapes, on a 24 × 24 grid: strokes 2 units wide with round ends, plus fills.
#include "settings/IconDrawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>

namespace ximo {

namespace {

using Drawing = void (*)(QPainter&);

// Draws with the pen drawIconShape has set. The brush is cleared because drawPath would otherwise
// also fill the area an open line encloses, using whatever brush the caller left.
void stroke(QPainter& p, const QPainterPath& path) {
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// Takes its colour from the pen, so a drawing needs nothing but the painter. fillPath adds no
// outline, so the shape keeps its exact size instead of growing by half the pen's width.
void fill(QPainter& p, const QPainterPath& path) {
  p.fillPath(path, p.pen().color());
}

// A wave line across the grid at height y.
QPainterPath wave(qreal left, qreal right, qreal y, qreal amplitude) {
  QPainterPath path({left, y});
  // Four half waves, up first since y grows downwards. A quadratic curve reaches only half-way to
  // its control point, hence the doubled bend: wave(3, 21, 7, 1.5) has steps of 4.5 and a first
  // control point at y 4, and its crest lies at 5.5.
  const qreal step = (right - left) / 4;
  for (int i = 0; i < 4; ++i) {
    const qreal x = left + i * step;
    const qreal bend = (i % 2 == 0) ? -amplitude : amplitude;
    path.quadTo(x + step / 2, y + bend * 2, x + step, y);
  }
  return path;
}

void minus(QPainter& p) {
  QPainterPath path({5, 12});
  path.lineTo(19, 12);
  stroke(p, path);
}

void plus(QPainter& p) {
  QPainterPath path({5, 12});
  path.lineTo(19, 12);
  path.moveTo(12, 5);
  path.lineTo(12, 19);
  stroke(p, path);
}

void waterWaves(QPainter& p) {
  QPainterPath path = wave(3, 21, 7, 1.5);
  path.addPath(wave(3, 21, 12, 1.5));
  path.addPath(wave(3, 21, 17, 1.5));
  stroke(p, path);
}

void sunAndHorizon(QPainter& p) {
  QPainterPath sun;
  sun.moveTo(7, 17);
  // Angles run counter-clockwise from three o'clock, so this goes from the left end (7, 17)
  // clockwise over the top to (17, 17). Closing the path gives the flat base, half a unit above
  // the horizon stroke, which covers y 17.5 to 19.5.
  sun.arcTo(QRectF(7, 12, 10, 10), 180, -180);
  sun.closeSubpath();
  fill(p, sun);
  QPainterPath lines({3, 18.5});
  lines.lineTo(21, 18.5);
  lines.moveTo(12, 5);
  lines.lineTo(12, 8);
  lines.moveTo(5.5, 9.5);
  lines.lineTo(7.5, 11.5);
  lines.moveTo(18.5, 9.5);
  lines.lineTo(16.5, 11.5);
  stroke(p, lines);
}

void figurePoolSwim(QPainter& p) {
  QPainterPath head;
  head.addEllipse(QPointF(17, 7), 2.5, 2.5);
  fill(p, head);
  QPainterPath body({4, 12});
  body.lineTo(9, 8.5);
  body.lineTo(13.5, 12.5);
  stroke(p, body);
  QPainterPath water = wave(3, 21, 16, 1.2);
  water.addPath(wave(3, 21, 20.5, 1.2));
  stroke(p, water);
}

void arrowLeftAndRight(QPainter& p) {
  QPainterPath path({4, 12});
  path.lineTo(20, 12);
  path.moveTo(8, 8);
  path.lineTo(4, 12);
  path.lineTo(8, 16);
  path.moveTo(16, 8);
  path.lineTo(20, 12);
  path.lineTo(16, 16);
  stroke(p, path);
}

void pin(QPainter& p) {
  QPainterPath head;
  head.addRoundedRect(QRectF(8, 3, 8, 3), 1, 1);
  head.moveTo(9, 6);
  head.lineTo(15, 6);
  head.lineTo(17.5, 14);
  head.lineTo(6.5, 14);
  head.closeSubpath();
  fill(p, head);
  QPainterPath needle({12, 14});
  needle.lineTo(12, 21);
  stroke(p, needle);
}

void windowOnRectangle(QPainter& p) {
  QPainterPath back;
  // Nothing here erases what lies beneath, so the back window consists only of its top and right
  // edges, the ones the front window leaves visible.
  back.moveTo(8, 5);
  back.lineTo(21, 5);
  back.lineTo(21, 15);
  stroke(p, back);
  QPainterPath window;
  window.addRoundedRect(QRectF(3.5, 9, 13.5, 11), 1.5, 1.5);
  stroke(p, window);
  QPainterPath bar;
  bar.addRect(QRectF(3.5, 9, 13.5, 3));
  fill(p, bar);
}

void handTap(QPainter& p) {
  QPainterPath ripple;
  // Sweeps 220 degrees clockwise over the top, from just below the centre on the left to just
  // below it on the right, and leaves the bottom open for the finger.
  ripple.arcMoveTo(QRectF(5, 2, 10, 10), 200);
  ripple.arcTo(QRectF(5, 2, 10, 10), 200, -220);
  stroke(p, ripple);
  QPainterPath finger;
  finger.addRoundedRect(QRectF(8.5, 6, 3.5, 11), 1.75, 1.75);
  finger.addRoundedRect(QRectF(8.5, 12, 10, 9.5), 3, 3);
  // The two rectangles overlap between y 12 and 17. The path's default odd-even rule would leave a
  // hole there; simplified() merges them into one outline.
  fill(p, finger.simplified());
}

void playFill(QPainter& p) {
  QPainterPath path({7, 4.5});
  path.lineTo(19.5, 12);
  path.lineTo(7, 19.5);
  path.closeSubpath();
  fill(p, path);
}

void pauseFill(QPainter& p) {
  QPainterPath path;
  path.addRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
  path.addRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
  fill(p, path);
}

void sliderHorizontal3(QPainter& p) {
  // Lines and knobs need separate paths because one is stroked and the other filled.
  QPainterPath lines;
  QPainterPath knobs;
  const std::array<qreal, 3> knobX{15, 8, 13};
  for (int i = 0; i < 3; ++i) {
    const qreal y = 6 + i * 6;
    lines.moveTo(3, y);
    lines.lineTo(21, y);
    knobs.addEllipse(QPointF(knobX[i], y), 2.6, 2.6);
  }
  stroke(p, lines);
  fill(p, knobs);
}

void line3Horizontal(QPainter& p) {
  QPainterPath lines;
  for (const qreal y : {6.0, 12.0, 18.0}) {
    lines.moveTo(4, y);
    lines.lineTo(20, y);
  }
  stroke(p, lines);
}

struct Entry {
  std::string_view symbol;
  Drawing draw;
};

// paintIcon looks a symbol up in its own glyph table before it falls back to this one, so a new
// icon needs an entry in both under the same name. Raise the size along with the entries: too
// small does not compile, too large leaves an entry with a null `draw`.
constexpr std::array<Entry, 13> drawings{{
    {"minus", minus},
    {"plus", plus},
    {"water.waves", waterWaves},
    {"sun.and.horizon", sunAndHorizon},
    {"figure.pool.swim", figurePoolSwim},
    {"arrow.left.and.right", arrowLeftAndRight},
    {"pin", pin},
    {"macwindow.on.rectangle", windowOnRectangle},
    {"hand.tap", handTap},
    {"play.fill", playFill},
    {"pause.fill", pauseFill},
    {"slider.horizontal.3", sliderHorizontal3},
    {"line.3.horizontal", line3Horizontal},
}};

}  // namespace

bool drawIconShape(QPainter& painter, const QRectF& box, std::string_view symbol,
                   const QColor& color) {
  const auto entry = std::find_if(drawings.begin(), drawings.end(),
                                  [symbol](const Entry& e) { return e.symbol == symbol; });
  if (entry == drawings.end()) return false;
  const qreal side = std::min(box.width(), box.height());
  // Written as a negation so that a NaN side stops here as well. The result is still true, because
  // the symbol is known even though nothing is drawn.
  if (!(side > 0)) return true;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Moves before scaling so the offset stays in the caller's units. A 30 × 18 box at the origin
  // gives side 18, an offset of (6, 0) and a scale of 0.75, which makes the 2-unit pen 1.5 wide.
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / 24, side / 24);
  painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  entry->draw(painter);
  painter.restore();
  return true;
}

}  // namespace ximo
