// Heap memory the running tank holds but no longer uses, given back to the system: glibc keeps
// freed memory for reuse (the decoded images, the shader compiler's scratch), and the tank never
// asks for that much again once its frames draw.
#pragma once

namespace ximo {

// Returns the heap's free pages to the system (malloc_trim).
void releaseIdleMemory();

}  // namespace ximo
