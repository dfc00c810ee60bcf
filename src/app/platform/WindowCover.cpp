// The covering rule: the window's visible part less the union of the opaque frames above it.
#include "app/platform/WindowCover.h"

#include <QRegion>

namespace ximo {

bool coveredByWindowsAbove(const QRect& window, const QRect& screen,
                           const std::vector<StackedWindow>& above) {
  QRegion uncovered(window.intersected(screen));
  if (uncovered.isEmpty()) return false;
  for (const StackedWindow& other : above) {
    if (other.opaque) uncovered -= other.frame;
    if (uncovered.isEmpty()) return true;
  }
  return false;
}

}  // namespace ximo
