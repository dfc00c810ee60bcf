// Spreads painting over threads: the rows of a raster job, or whole independent pictures. Every
// row or picture is made by exactly one thread from inputs that no other thread writes, so the
// result does not depend on the split.
#pragma once

#include <cstddef>
#include <functional>

namespace ximo::painter {

// Calls band(first, last) for disjoint row ranges covering [begin, end); small jobs
// (rows × columns below a threshold) run on the calling thread.
void parallelRows(int begin, int end, long columns, const std::function<void(int, int)>& band);

// Calls job(i) for every i in [0, count), each on a thread of its own; once all have ended,
// rethrows the failure of the lowest i that failed.
void parallelJobs(std::size_t count, const std::function<void(std::size_t)>& job);

}  // namespace ximo::painter
