// The options of AddressSanitizer in a build with it (VAREX_SANITIZE: the test build's
// Tolvane0, Ronvesk, test programs and benchmarks). Every program of such a build links this
// file from the platform library: the build names varex_asan_options_linked as undefined at every
// link (__asan_default_options itself would be taken from the sanitizer's runtime, which comes
// first and has a default of its own). ASAN_OPTIONS in the environment still overrides each
// option.
//
// AddressSanitizer keeps freed memory back for a while, poisoned, so that a use after free is
// caught: its quarantine, 256 MB by default. Each operator action frees between 30 KB and
// 350 KB of short-lived memory (mostly Qt's repainting), so a sanitizer build that an operator,
// a tester or a fuzz run drove for a few thousand actions grew by a quarter of a gigabyte before
// it levelled off, which looks like a leak and hides a real one. 16 MB still holds back the
// memory freed over the last hundred or more actions, long enough to catch a use after free in
// the action that freed it or the next ones, and the resident size levels off early.
#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options();
extern "C" const int varex_asan_options_linked;

extern "C" __attribute__((visibility("default"), used)) const int varex_asan_options_linked = 1;

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

#endif
