// Measures the real tank window. First at its launch size with the default tank: frames per
// second and CPU use while it runs, while paused and while minimized, and resident memory after a
// minute. Then, for the default and the full tank at the launch size and at 1400 × 700 points:
// frames per second (median and slowest second), processor time per frame, the render scale the
// cost check settles at and resident and proportional memory, beside the processor time per frame
// of the same scene rendered headless at the same drawable size (by ximo_bench_render, while the
// window is paused), so the window's overhead is a ratio from one run. `--rounds N` repeats that
// table N times, interleaved; `--scenes-only` skips the first part. Runs itself inside xvfb-run
// (1440 × 900) with openbox when no display is set; settings go to a temporary folder.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "app/delegate/AppDelegate.h"
#include "app/delegate/ApplicationSetup.h"
#include "support/OffscreenView.h"
#include "support/Scenes.h"

namespace ximo {
namespace {

// A field of /proc/self/status in kilobytes ("VmRSS", "RssAnon", "RssFile"), -1 when missing.
long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

long residentKilobytes() {
  return statusKilobytes("VmRSS");
}

// The proportional set size in kilobytes: shared pages count divided by their sharers.
long proportionalKilobytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  }
  return -1;
}

void runFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

struct Span {
  std::vector<double> perSecond;  // frames drawn in each whole second
  double framesPerSecond = 0, cpuPercent = 0, processorPerFrame = 0;

  double median() const {
    std::vector<double> sorted = perSecond;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
  double slowest() const {
    return perSecond.empty() ? 0 : *std::min_element(perSecond.begin(), perSecond.end());
  }
};

Span measure(const AppDelegate& delegate, int seconds) {
  Span span;
  const auto frames = delegate.canvas()->framesDrawn();
  const double processor = bench::processorMilliseconds();
  QElapsedTimer wall;
  wall.start();
  for (int second = 0; second < seconds; ++second) {
    const auto before = delegate.canvas()->framesDrawn();
    runFor(1.0);
    span.perSecond.push_back(static_cast<double>(delegate.canvas()->framesDrawn() - before));
  }
  const double elapsed = wall.nsecsElapsed() / 1e9;
  const double drawn = static_cast<double>(delegate.canvas()->framesDrawn() - frames);
  const double used = bench::processorMilliseconds() - processor;
  span.framesPerSecond = drawn / elapsed;
  span.cpuPercent = used / 10 / elapsed;
  span.processorPerFrame = drawn > 0 ? used / drawn : 0;
  return span;
}

// Processor ms per frame of the same scene rendered offscreen on the headless device at the same
// drawable size, by the render benchmark in a process of its own (so this one's memory and
// threads stay the window's); 0 when it cannot run.
double headlessProcessorPerFrame(const char* scene, QSize pixels) {
  QProcess render;
  render.start(QStringLiteral(XIMO_RENDER_BENCH),
               {QStringLiteral("--scene"), QString::fromLatin1(scene), QStringLiteral("--size"),
                QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height()),
                QStringLiteral("--processor-only")});
  if (!render.waitForFinished(120000) || render.exitCode() != 0) return 0;
  return render.readAllStandardOutput().trimmed().toDouble();
}

void measureLightAndMemory(AppDelegate& delegate) {
  const QSize size = delegate.window()->size();
  const QSize drawable = delegate.canvas()->drawableSize();
  const double scale = delegate.canvas()->renderScale();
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
  const long anonymous = statusKilobytes("RssAnon"), files = statusKilobytes("RssFile");
  const long proportional = proportionalKilobytes();

  std::printf("tank window %d x %d points, drawable %d x %d pixels, render scale %.2f\n",
              size.width(), size.height(), drawable.width(), drawable.height(), scale);
  std::printf("running:   %6.1f frames/s, CPU %6.1f %%\n", running.framesPerSecond,
              running.cpuPercent);
  std::printf("paused:    %6.1f frames/s, CPU %6.2f %%\n", paused.framesPerSecond,
              paused.cpuPercent);
  std::printf("minimized: %6.1f frames/s, CPU %6.2f %%\n", minimized.framesPerSecond,
              minimized.cpuPercent);
  std::printf(
      "resident memory after a minute: %.1f MB (anonymous %.1f, mapped files %.1f), PSS %.1f MB\n",
      resident / 1024.0, anonymous / 1024.0, files / 1024.0, proportional / 1024.0);
}

void measureScenes(AppDelegate& delegate, int rounds) {
  const double launchWidth = delegate.window()->width();
  struct Case {
    const char* scene;
    Configuration config;
    double width;
  };
  const std::vector<Case> cases = {{"default", bench::defaultTank(), launchWidth},
                                   {"default", bench::defaultTank(), 1400},
                                   {"full", bench::fullTank(), launchWidth},
                                   {"full", bench::fullTank(), 1400}};
  std::printf("\n%-8s %-10s %-10s %6s %7s %9s %6s %7s %7s %10s %6s\n", "scene", "points", "pixels",
              "fps", "slowest", "ms/frame", "scale", "RSS MB", "PSS MB", "headless", "ratio");
  for (int round = 0; round < rounds; ++round) {
    for (const Case& c : cases) {
      Configuration config = c.config;
      config.windowWidth = delegate.store().config().windowWidth;
      delegate.store().setConfig(config);
      delegate.resizeTank(c.width);
      delegate.canvas()->setRenderScale(1.0);
      runFor(7.0);  // the cost check settles the render scale
      const Span span = measure(delegate, 8);
      const QSize points = delegate.window()->size();
      const QSize pixels = delegate.canvas()->drawableSize();
      const double scale = delegate.canvas()->renderScale();
      const long resident = residentKilobytes();
      const long proportional = proportionalKilobytes();
      delegate.store().setPaused(true);
      runFor(0.5);
      const double alone = headlessProcessorPerFrame(c.scene, pixels);
      delegate.store().setPaused(false);
      std::printf("%-8s %4dx%-5d %4dx%-5d %6.1f %7.0f %9.1f %6.2f %7.1f %7.1f %10.1f %6.2f\n",
                  c.scene, points.width(), points.height(), pixels.width(), pixels.height(),
                  span.median(), span.slowest(), span.processorPerFrame, scale, resident / 1024.0,
                  proportional / 1024.0, alone, alone > 0 ? span.processorPerFrame / alone : 0);
      std::fflush(stdout);
    }
  }
  std::printf(
      "fps: median and slowest whole second; ms/frame: processor time of the process per "
      "drawn frame; headless: the same at the same drawable size; ratio: window ÷ headless\n");
}

// Re-runs this program under a virtual X server when there is no display.
int runUnderXvfb(int argc, char** argv) {
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::string command = "xvfb-run -a -s '-screen 0 1440x900x24' '" + self + "' --in-xvfb";
  for (int i = 1; i < argc; ++i) command += std::string(" '") + argv[i] + "'";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  bool inXvfb = false;
  bool scenesOnly = false;
  int rounds = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--in-xvfb") inXvfb = true;
    if (argument == "--scenes-only") scenesOnly = true;
    if (argument == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
  }
  if (!inXvfb && !std::getenv("DISPLAY")) return ximo::runUnderXvfb(argc, argv);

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
    ximo::runFor(1.0);
  }

  int status = 0;
  {
    ximo::AppDelegate delegate;
    try {
      delegate.start();
      ximo::runFor(3.0);  // first frames, the chrome timer
      if (!scenesOnly) ximo::measureLightAndMemory(delegate);
      ximo::measureScenes(delegate, rounds);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "the tank did not run: %s\n", error.what());
      status = 1;
    }
  }
  manager.kill();
  manager.waitForFinished(1000);
  std::filesystem::remove_all(home);
  return status;
}
