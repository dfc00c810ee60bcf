// Scaling a read-back frame drawn below full size to the canvas's 1400 × 700 pixels and painting
// it: Qt's smooth image painting beside the canvas's own bilinear scaling, on the calling thread
// alone and in bands on a pool. Wall time per frame (it counts in the cost check) and processor
// time of the process.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "app/canvas/BilinearScale.h"

namespace ximo {
namespace {

const QSize shown(1400, 700);

QImage frameAt(double scale) {
  QImage image(shown * scale, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7, y * 3, x ^ y));
  }
  return image;
}

// Arguments: the render scale in percent.
void qtSmoothPainting(benchmark::State& state) {
  const QImage frame = frameAt(state.range(0) / 100.0);
  QImage backing(shown, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&backing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), shown), frame);
  }
}

// Arguments: the render scale in percent, the threads of the pool beside the calling one.
void canvasScaling(benchmark::State& state) {
  const QImage frame = frameAt(state.range(0) / 100.0);
  QImage scaled(shown, QImage::Format_RGB32), backing(shown, QImage::Format_RGB32);
  QThreadPool pool;
  pool.setMaxThreadCount(std::max(static_cast<int>(state.range(1)), 1));
  for (auto _ : state) {
    scaleBilinear(frame, scaled, state.range(1) > 0 ? &pool : nullptr);
    QPainter painter(&backing);
    painter.drawImage(QPointF(0, 0), scaled);
  }
}

BENCHMARK(qtSmoothPainting)
    ->Arg(90)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(canvasScaling)
    ->Args({90, 0})
    ->Args({70, 0})
    ->Args({90, 1})
    ->Args({90, 3})
    ->Args({70, 3})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
