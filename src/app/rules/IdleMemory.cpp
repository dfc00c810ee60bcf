// Giving the heap's free pages back with malloc_trim.
#include "app/rules/IdleMemory.h"

#include <malloc.h>

namespace ximo {

void releaseIdleMemory() {
  malloc_trim(0);
}

}  // namespace ximo
