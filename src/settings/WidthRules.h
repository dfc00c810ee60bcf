// How the tank's width is shown in the settings: the width slider's range and position, and the
// readout text. Widths are in points.
#pragma once

#include <QString>

#include "model/TankSize.h"

namespace ximo {

struct WidthSliderSpan {
  double minimum;   // always 420
  double maximum;   // the screen's limit, but never below 421, so the range never collapses
  double position;  // the displayed width, clamped to at least 420, then to at most the limit
};

// Non-finite inputs give a usable span: no limit means 421, an unknown width sits at 420.
WidthSliderSpan widthSliderSpan(double displayedWidth, double screenLimit);

// The displayed width rounded to the nearest whole number (halves away from zero) and " pt".
QString widthReadout(double displayedWidth);

}  // namespace ximo
