// Threading for the painter: row bands of a raster job, and whole pictures.
#include "common/Parallel.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace ximo::painter {

namespace {

// The cores this process may run on (not all the machine's), at most 8. Asking is slow and the
// answer does not change, so callers ask once.
int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof(set), &set) == 0
                        ? CPU_COUNT(&set)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, 8);
}

}  // namespace

void parallelRows(int begin, int end, long columns, const std::function<void(int, int)>& band) {
  const int rows = end - begin;
  if (rows <= 0) return;
  constexpr long smallJob = 1L << 16;
  static const int threads = usableCores();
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

void parallelJobs(std::size_t count, const std::function<void(std::size_t)>& job) {
  std::vector<std::exception_ptr> failures(count);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      try {
        job(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace ximo::painter
