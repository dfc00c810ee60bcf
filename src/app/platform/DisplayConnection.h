// Before Qt starts: reads the session, picks the platform by the platform rule and checks that
// its display server accepts a connection, so that a missing or refusing display gets one line
// and exit status 1 instead of Qt's abort.
#pragma once

namespace ximo {

// Sets QT_QPA_PLATFORM to the chosen platform; false when no display server accepts the tank.
bool prepareDisplay(int argc, char** argv);

}  // namespace ximo
