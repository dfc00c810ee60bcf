// Calls its callback at a steady rate: a precise one-shot timer aimed at the next frame time on a
// fixed grid, so whole-millisecond timer intervals do not drift from the frame rate. Stopped, it
// costs nothing.
#pragma once

#include <chrono>
#include <functional>

#include <QObject>
#include <QTimer>

namespace ximo {

class FramePacer : public QObject {
  Q_OBJECT

 public:
  explicit FramePacer(std::function<void()> frame, QObject* parent = nullptr);

  void setFramesPerSecond(int framesPerSecond);
  int framesPerSecond() const { return framesPerSecond_; }
  void start();
  void stop();
  bool running() const { return running_; }

 private:
  using Clock = std::chrono::steady_clock;
  void scheduleNext();
  void fire();

  std::function<void()> frame_;
  QTimer timer_;
  int framesPerSecond_ = 60;
  bool running_ = false;
  Clock::time_point next_;
};

}  // namespace ximo
