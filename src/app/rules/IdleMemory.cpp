// Giving idle memory back: malloc_trim for the heap, madvise(MADV_DONTNEED) over the loaded
// segments of a library that are read-only and executable, found with dl_iterate_phdr.
#include "app/rules/IdleMemory.h"

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ximo {

namespace {

struct CodeSearch {
  std::string_view prefix;
  std::uintptr_t page = 0;
  std::size_t dropped = 0;
};

std::string_view fileName(const char* path) {
  const std::string_view name = path ? path : "";
  const auto slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Text relocations make the loader write into a read-only segment: those pages are private
// copies, and unmapping them would bring back the unrelocated file.
bool patchedAtLoad(const dl_phdr_info& library) {
  for (int i = 0; i < library.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = library.dlpi_phdr[i];
    if (segment.p_type != PT_DYNAMIC) continue;
    const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(library.dlpi_addr + segment.p_vaddr);
    for (; entry->d_tag != DT_NULL; ++entry) {
      if (entry->d_tag == DT_TEXTREL) return true;
      if (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)) return true;
    }
  }
  return false;
}

int dropCodeOf(dl_phdr_info* library, std::size_t, void* data) {
  auto& search = *static_cast<CodeSearch*>(data);
  if (!fileName(library->dlpi_name).starts_with(search.prefix) || patchedAtLoad(*library)) {
    return 0;
  }
  for (int i = 0; i < library->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = library->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || (segment.p_flags & PF_W)) {
      continue;
    }
    // Whole pages inside the segment only: a page at either end may hold a neighbour's data.
    const std::uintptr_t first = library->dlpi_addr + segment.p_vaddr;
    const std::uintptr_t start = (first + search.page - 1) & ~(search.page - 1);
    const std::uintptr_t end = (first + segment.p_filesz) & ~(search.page - 1);
    if (end <= start) continue;
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0) {
      search.dropped += end - start;
    }
  }
  return 0;
}

}  // namespace

std::size_t dropLibraryCode(std::string_view prefix) {
  CodeSearch search{.prefix = prefix, .page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE))};
  dl_iterate_phdr(dropCodeOf, &search);
  return search.dropped;
}

void releaseIdleMemory() {
  malloc_trim(0);
  dropLibraryCode("libLLVM");
}

}  // namespace ximo
