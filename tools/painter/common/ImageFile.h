// Writing the painted canvases as image files.
#pragma once

#include <filesystem>

#include "common/Canvas.h"

namespace ximo::painter {

// An opaque JPEG of the canvas; throws std::runtime_error when the file cannot be written.
void writeJpeg(const Canvas& canvas, const std::filesystem::path& file, int quality = 92);
// An RGBA PNG with straight alpha; the colour of fully transparent pixels is carried over from
// the nearest painted ones so that filtered and mipmapped sampling shows no dark fringe.
void writePng(const Canvas& canvas, const std::filesystem::path& file);

}  // namespace ximo::painter
