// Measures the real tank window at its launch size: frames per second and CPU use while it runs,
// while paused and while minimized, and resident memory after a minute. Runs itself inside
// xvfb-run (1440 × 900) with openbox when no display is set; settings go to a temporary folder.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/ApplicationSetup.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

void runFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

struct Span {
  double framesPerSecond, cpuPercent;
};

Span measure(const ximo::AppDelegate& delegate, double seconds) {
  const auto frames = delegate.canvas()->framesDrawn();
  const double cpu = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  runFor(seconds);
  const double elapsed = wall.nsecsElapsed() / 1e9;
  return {(delegate.canvas()->framesDrawn() - frames) / elapsed,
          100 * (cpuSeconds() - cpu) / elapsed};
}

// Re-runs this program under a virtual X server when there is no display.
int runUnderXvfb() {
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string command = "xvfb-run -a -s '-screen 0 1440x900x24' '" + self + "' --in-xvfb";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool inXvfb = argc > 1 && std::string(argv[1]) == "--in-xvfb";
  if (!inXvfb && !std::getenv("DISPLAY")) return runUnderXvfb();

  char home[] = "/tmp/ximo-bench-XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("XDG_CONFIG_HOME", home, 1);
  setenv("XDG_RUNTIME_DIR", home, 1);

  ximo::prepareApplication();
  QApplication application(argc, argv);
  ximo::setUpApplication(application);
  QProcess manager;
  if (inXvfb) {
    manager.start(QStringLiteral("openbox"), {});
    runFor(1.0);
  }

  ximo::AppDelegate delegate;
  try {
    delegate.start();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "the tank did not start: %s\n", error.what());
    return 1;
  }
  const QSize size = delegate.window()->size();
  const QSize drawable = delegate.canvas()->drawableSize();
  runFor(3.0);  // first frames, the chrome timer

  const Span running = measure(delegate, 10);
  delegate.pause();
  runFor(1.0);
  const Span paused = measure(delegate, 10);
  delegate.pause();
  runFor(1.0);
  delegate.window()->showMinimized();
  runFor(1.0);
  const Span minimized = measure(delegate, 10);
  delegate.showTank();
  runFor(60 - 37);  // a minute since launch
  const long resident = residentKilobytes();

  std::printf("tank window %d x %d points, drawable %d x %d pixels, render scale %.2f\n",
              size.width(), size.height(), drawable.width(), drawable.height(),
              delegate.canvas()->renderScale());
  std::printf("running:   %6.1f frames/s, CPU %6.1f %%\n", running.framesPerSecond,
              running.cpuPercent);
  std::printf("paused:    %6.1f frames/s, CPU %6.2f %%\n", paused.framesPerSecond,
              paused.cpuPercent);
  std::printf("minimized: %6.1f frames/s, CPU %6.2f %%\n", minimized.framesPerSecond,
              minimized.cpuPercent);
  std::printf("resident memory after a minute: %.1f MB\n", resident / 1024.0);
  manager.kill();
  manager.waitForFinished(1000);
  std::filesystem::remove_all(home);
  return 0;
}
