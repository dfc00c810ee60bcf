// The settings panel's colours and fonts. Sizes are in points, which Qt lays out as
// device-independent pixels; fonts are therefore sized in pixels, not typographic points.
#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QPainter;
class QRectF;
class QString;
class QWidget;

namespace ximo::theme {

QColor seaTint();              // accent of switches, slider, pickers; the fish total
QColor gradientStart();        // panel background, top-leading corner
QColor gradientEnd();          // panel background, bottom-trailing corner
QColor panelBackground();      // the window behind the view (also its titlebar strip)
QColor selectedSegmentText();  // text on a seaTint-filled backdrop segment
QColor labelWhite();           // section titles, unselected segments
QColor secondaryText();        // the dimmer level of the default white text
QColor stepButtonFill();
QColor trackFill();  // the track behind segments
QColor separator();  // horizontal dividers

// The CJK sans of the system ("Noto Sans CJK SC", else "WenQuanYi Micro Hei", else Qt's default).
QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// A CJK serif ("Noto Serif CJK SC" and kin) where one is installed, else uiFont().
QFont serifFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// A text label in the given font and colour.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);

// The keyboard-focus outline drawn by the panel's custom controls.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

}  // namespace ximo::theme
