// Frame timing on a fixed grid.
#include "app/canvas/FramePacer.h"

#include <algorithm>

namespace ximo {

FramePacer::FramePacer(std::function<void()> frame, QObject* parent)
    : QObject(parent), frame_(std::move(frame)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &FramePacer::fire);
}

void FramePacer::setFramesPerSecond(int framesPerSecond) {
  // At least 1, because scheduleNext divides by it.
  framesPerSecond_ = std::max(framesPerSecond, 1);
  if (running_) {
    // Restarts the grid from now, so the new rate applies at once instead of after the old
    // deadline.
    next_ = Clock::now();
    scheduleNext();
  }
}

void FramePacer::start() {
  if (running_) return;
  running_ = true;
  next_ = Clock::now();
  scheduleNext();
}

void FramePacer::stop() {
  running_ = false;
  timer_.stop();
}

void FramePacer::scheduleNext() {
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / framesPerSecond_));
  const auto now = Clock::now();
  next_ += period;
  if (next_ < now) next_ = now + period;  // fell behind by more than a frame: start a new grid
  // Cut to whole milliseconds, but next_ keeps the exact time, so the error does not add up: at 60
  // frames per second the first waits are 16, 17 and 17 ms, reaching 50 ms after three frames.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next_ - now);
  timer_.start(static_cast<int>(wait.count()));
}

void FramePacer::fire() {
  if (!running_) return;
  // Scheduled before the callback, so the frame's own duration does not shift the grid and a
  // stop() from inside the callback cancels the timer just set.
  scheduleNext();
  frame_();
}

}  // namespace ximo
