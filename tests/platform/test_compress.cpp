// Unpacking the recordings' frames: several frames (whole and streamed) give their bytes back in
// order, whatever the packing ratio; a bound crossed by one byte, a frame cut off or a damaged
// byte is refused, never a partial result.
#include "platform/compress.h"

#include <gtest/gtest.h>

#include <string>

namespace varex {
namespace {

std::string Bytes(std::size_t n, unsigned seed) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // long repeats (packs far) with some noise
        out.push_back(static_cast<char>(((i / 64) * seed) ^ (i % 7 == 0 ? i * 31 : 0)));
    }
    return out;
}

TEST(Compress, FramesUnpackInOrderAndEveryFaultIsRefused) {
    const std::string a = Bytes(3'000'000, 3);
    const std::string b = Bytes(1000, 11);
    std::string frames = Compress(a);
    TCompressStream stream;
    stream.Add(b.substr(0, 400), frames);
    stream.Add(b.substr(400), frames);
    stream.Finish(frames);
    const std::string both = a + b;

    EXPECT_EQ(Decompress(frames, both.size()), both);
    EXPECT_EQ(Decompress(Compress(""), 10), "");
    EXPECT_THROW(Decompress(frames, both.size() - 1), CompressError);
    EXPECT_THROW(Decompress(std::string_view(frames).substr(0, frames.size() - 3), both.size()),
                 CompressError);
    std::string damaged = frames; // the second frame's magic number
    const std::size_t second = Compress(a).size() + 1;
    damaged[second] = static_cast<char>(damaged[second] ^ 0x01);
    EXPECT_THROW(Decompress(damaged, both.size()), CompressError);
    EXPECT_THROW(Decompress("no zstd at all", 100), CompressError);
}

} // namespace
} // namespace varex
