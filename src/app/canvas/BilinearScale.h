// Bilinear scaling of a read-back frame to the canvas's pixel size. On a software rasterizer a
// frame drawn below full size is scaled on the processor every frame, inside the time the cost
// check measures; Qt's smooth image painting costs about 12 ms of processor time per 1400 × 700
// frame, this 4–5 ms, split over a few threads.
#pragma once

#include <QImage>

class QThreadPool;

namespace ximo {

// Scales `source` into `target` (both 32 bits per pixel, alpha in the top byte, any sizes of at
// least one pixel), sampling at pixel centres, clamped at the edges, with weights in 1/256 steps.
// With a `pool`, bands of the target's rows are scaled on its threads at the same time; the
// call returns when all are done.
void scaleBilinear(const QImage& source, QImage& target, QThreadPool* pool = nullptr);

}  // namespace ximo
