#pragma once
// How much memory the process holds, for the tests and benchmarks that repeat operator actions
// and watch that nothing piles up: the heap in use and the resident size.
#include <cstdint>

namespace varex::test {

// Bytes allocated and not yet freed, over all threads. In a build with AddressSanitizer or
// ThreadSanitizer the sanitizer allocator's own count, which leaves out the freed memory the
// sanitizer holds back (its quarantine); otherwise the C library's count over all its arenas.
std::int64_t HeapInUse();

// The resident size of the process in bytes.
std::int64_t ResidentBytes();

// Whether the resident size follows the heap: not under a sanitizer, whose quarantine of freed
// memory (16 MB in the test build), shadow memory and record of allocation stacks grow the
// resident size by several MB while the heap in use stays where it was.
bool ResidentFollowsHeap();

// Gives the free memory the C library keeps back to the system, so that a resident size read
// after it counts what is in use (nothing under a sanitizer).
void TrimHeap();

// Which count HeapInUse reads, for reports: "sanitizer allocator" or "malloc".
const char* HeapMeasure();

} // namespace varex::test
