// Memory the running tank holds but no longer uses, given back to the system: the heap's free
// pages, and the code pages of the shader compiler that a software rasterizer (and some GPU
// drivers) load. glibc keeps freed heap memory for reuse (the decoded images, the compiler's
// scratch); the compiler's code is mapped while shaders compile and idles afterwards.
#pragma once

#include <cstddef>
#include <string_view>

namespace ximo {

// Unmaps the code pages of every loaded library whose file name starts with `prefix` from this
// process. They stay in the page cache and are mapped again the next time that code runs; the
// library's data is untouched (only segments that are never written are unmapped, and a library
// whose code is patched at load is skipped). Returns the number of bytes unmapped.
std::size_t dropLibraryCode(std::string_view prefix);

// Returns the heap's free pages and LLVM's code pages (the shader compiler) to the system.
void releaseIdleMemory();

}  // namespace ximo
