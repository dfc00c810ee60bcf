// Bilinear scaling of a read-back frame to the canvas's pixel size. On a software rasterizer a
// frame drawn below full size is scaled on the processor every frame; Qt's smooth image painting
// costs about 13 ms of processor time per 1400 × 700 frame, this about a quarter of that.
#pragma once

#include <QImage>

namespace ximo {

// Scales `source` into `target` (both 32 bits per pixel, alpha in the top byte, any sizes of at
// least one pixel), sampling at pixel centres, clamped at the edges, with weights in 1/256 steps.
void scaleBilinear(const QImage& source, QImage& target);

}  // namespace ximo
