// The software fallback of the launch: where the display's OpenGL is older than 4.3, the program
// starts once more on Mesa's software rasterizer, which draws the tank, before it gives up. The
// driver is chosen when the process first loads OpenGL, so the retry is a new start of the same
// program (same process, same arguments) with the software rasterizer asked for.
#pragma once

#include <string>
#include <vector>

namespace ximo {

// Said at a launch that draws in software.
inline constexpr const char* softwareDrawingNotice =
    "显卡的 OpenGL 低于 4.3，鱼缸改由 CPU 软件渲染绘制。";

// Whether this launch is the software retry.
bool drawsInSoftware();

// Replaces this process with the program started on the software rasterizer, with `arguments`
// (the program's own first). Returns only when that cannot be done: this launch is already the
// retry, or the program cannot be started.
void relaunchInSoftware(const std::vector<std::string>& arguments);

}  // namespace ximo
