// The processor cost of scaling a read-back frame drawn below full size to the canvas's pixels:
// Qt's smooth image painting beside the canvas's own bilinear scaling, at 1400 × 700 from the
// render scales the cost check settles at.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/BilinearScale.h"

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

void qtSmoothPainting(benchmark::State& state) {
  const QImage frame = frameAt(state.range(0) / 100.0);
  QImage target(shown, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), shown), frame);
  }
}

void canvasScaling(benchmark::State& state) {
  const QImage frame = frameAt(state.range(0) / 100.0);
  QImage target(shown, QImage::Format_RGB32);
  for (auto _ : state) {
    scaleBilinear(frame, target);
    QPainter painter(&target);  // the canvas then paints the scaled frame unscaled
  }
}

BENCHMARK(qtSmoothPainting)
    ->Arg(90)
    ->Arg(80)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(canvasScaling)
    ->Arg(90)
    ->Arg(80)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace ximo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
