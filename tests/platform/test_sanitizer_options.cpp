// The programs of the sanitizer build hold freed memory back for a bounded while only
// (src/platform/sanitizer_options.cpp): a piece freed is given out again once about 16 MB more
// have been freed after it, where AddressSanitizer by itself holds 256 MB back. This test program
// links the options as every program of the build does.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace varex {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// A piece of memory of `size` bytes, written so that the allocation stays, and its address.
std::uintptr_t Take(std::size_t size, void*& piece) {
    piece = std::malloc(size);
    if (piece != nullptr) {
        *static_cast<volatile char*>(piece) = 1;
    }
    return reinterpret_cast<std::uintptr_t>(piece);
}
#endif

TEST(SanitizerOptions, FreedMemoryComesBackAfterSomeTensOfMegabytes) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not built with AddressSanitizer";
#else
    constexpr std::size_t kPiece = 16 * 1024;
    void* first = nullptr;
    const std::uintptr_t address = Take(kPiece, first);
    ASSERT_NE(first, nullptr);
    std::free(first);
    // Pieces of the same size taken and freed, 48 MB in all: once the first piece has left the
    // quarantine, one of them gets its memory.
    std::size_t freed = 0;
    bool back = false;
    while (freed < 48 * 1024 * 1024 && !back) {
        void* piece = nullptr;
        back = Take(kPiece, piece) == address;
        std::free(piece);
        freed += kPiece;
    }
    EXPECT_TRUE(back) << "a piece freed is still held back after " << freed / (1024 * 1024)
                      << " MB freed";
    // The quarantine counts the pieces with the sanitizer's own bytes round them.
    EXPECT_GT(freed, std::size_t{12} * 1024 * 1024)
        << "the quarantine holds only " << freed / (1024 * 1024) << " MB";
#endif
}

} // namespace
} // namespace varex
