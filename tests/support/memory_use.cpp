#include "support/memory_use.h"

#include <cstddef>
#include <fstream>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VAREX_SANITIZER_ALLOCATOR 1
// The sanitizer allocator's count of the bytes in use (sanitizer/allocator_interface.h, which
// GCC's packages do not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#define VAREX_SANITIZER_ALLOCATOR 0
#endif

namespace varex::test {

std::int64_t HeapInUse() {
#if VAREX_SANITIZER_ALLOCATOR
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = ::mallinfo2();
    // Small blocks in the arenas and the large ones mapped on their own.
    return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#endif
}

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return static_cast<std::int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
}

bool ResidentFollowsHeap() {
    return VAREX_SANITIZER_ALLOCATOR == 0;
}

void TrimHeap() {
#if !VAREX_SANITIZER_ALLOCATOR
    ::malloc_trim(0);
#endif
}

const char* HeapMeasure() {
    return VAREX_SANITIZER_ALLOCATOR ? "sanitizer allocator" : "malloc";
}

} // namespace varex::test
