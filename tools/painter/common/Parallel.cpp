// Row-band threading for the painter's raster jobs.
#include "common/Parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace ximo::painter {

void parallelRows(int begin, int end, long columns, const std::function<void(int, int)>& band) {
  const int rows = end - begin;
  if (rows <= 0) return;
  constexpr long smallJob = 1L << 16;
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  if (threads == 1 || static_cast<long>(rows) * columns < smallJob || rows < 2 * threads) {
    band(begin, end);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(threads);
  for (int t = 0; t < threads; ++t) {
    const int first = begin + rows * t / threads, last = begin + rows * (t + 1) / threads;
    workers.emplace_back([&band, first, last] { band(first, last); });
  }
  for (auto& worker : workers) worker.join();
}

}  // namespace ximo::painter
