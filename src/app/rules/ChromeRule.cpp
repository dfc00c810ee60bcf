// The chrome rule.
#include "app/rules/ChromeRule.h"

namespace ximo {

// Joins a hit test with the caller's stacking answer, and derives all three chrome settings from
// one flag.
bool pointerOverTank(const QPointF& pointer, const QRectF& tankFrame, bool tankFrontmostAtPointer) {
  return tankFrame.contains(pointer) && tankFrontmostAtPointer;
}

ChromeLook chromeLook(bool shown) {
  return {.stripHidden = !shown, .titleVisible = shown, .windowLightOpacity = shown ? 1.0 : 0.0};
}

}  // namespace ximo
