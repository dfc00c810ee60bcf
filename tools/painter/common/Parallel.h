// Spreads the rows of a raster job over a few threads. Every row is computed by exactly one
// thread from inputs that no other thread writes, so the result does not depend on the split.
#pragma once

#include <functional>

namespace ximo::painter {

// Calls band(first, last) for disjoint row ranges covering [begin, end); small jobs
// (rows × columns below a threshold) run on the calling thread.
void parallelRows(int begin, int end, long columns, const std::function<void(int, int)>& band);

}  // namespace ximo::painter
