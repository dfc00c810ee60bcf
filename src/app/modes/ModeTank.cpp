// The modes' shared settings, device and power state.
#include "app/modes/ModeTank.h"

#include "app/rules/IdleMemory.h"

namespace ximo {

ModeTank::ModeTank() {
  // What loading and compiling freed.
  idleMemoryTimer_.setInterval(10000);
  connect(&idleMemoryTimer_, &QTimer::timeout, this, [] { releaseIdleMemory(); });
  idleMemoryTimer_.start();
}

}  // namespace ximo
