#pragma once
// Compression of the program's own recordings with zstd: whole buffers, and a stream that takes
// pieces as they come and hands out what it has compressed.
#include "platform/errors.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace varex {

// Data that does not decompress (damaged, cut off, not zstd at all, or larger than allowed).
class CompressError : public VarexError {
public:
    using VarexError::VarexError;
};

// The bytes compressed as one zstd frame (level 1..19).
std::string Compress(std::string_view bytes, int level = 3);
// One or more zstd frames decompressed; CompressError when they are damaged, cut off or would
// give more than `most` bytes.
std::string Decompress(std::string_view frames, std::size_t most);

// A zstd frame built piece by piece: Add compresses what it is given (and hands out what is
// ready so far through `out`), Finish ends the frame.
class TCompressStream {
public:
    explicit TCompressStream(int level = 3);
    ~TCompressStream();
    TCompressStream(const TCompressStream&) = delete;
    TCompressStream& operator=(const TCompressStream&) = delete;
    void Add(std::string_view bytes, std::string& out);
    void Finish(std::string& out);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace varex
