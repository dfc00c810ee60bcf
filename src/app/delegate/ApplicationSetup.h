// What the windowed process sets up around its QApplication: the OpenGL surface format and the
// shared GL contexts (before the application object exists), the dark look (after); the text
// of a failed launch.
#pragma once

#include <exception>

#include <QString>

class QApplication;

namespace ximo {

// What a launch failure says: a TankError's message, or the platform's error as it is.
QString failureMessage(const std::exception& error);

// OpenGL 4.3 core for every context (no depth buffer: the renderer has its own depth texture),
// and one share group for all of them. Call before the QApplication is created.
void prepareApplication();

// The program's display and desktop file names (its application name is set before the
// application exists), Qt's Chinese translations and its dark look (Fusion, dark palette).
void setUpApplication(QApplication& application);

}  // namespace ximo
