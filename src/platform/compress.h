#pragma once
// Compression of the program's own recordings with zstd: a stream that takes pieces as they
// come and hands out what it has compressed, with its counterpart that unpacks
// such a stream piece by piece. And the CRC-32 the recordings keep beside their bytes.
#include "platform/errors.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace varex {

// Data that does not decompress (damaged, cut off, not zstd at all, or larger than allowed).
// The message is German.
class CompressError : public VarexError {
public:
    using VarexError::VarexError;
};

// A zstd frame built piece by piece: Add compresses what it is given (and hands out what is
// ready so far through `out`), Flush hands out the rest of what it was given, so that the bytes
// handed out so far unpack to all of it (the frame goes on: later pieces may refer back to
// earlier ones), Finish ends the frame.
class TCompressStream {
public:
    explicit TCompressStream(int level = 3);
    ~TCompressStream();
    TCompressStream(const TCompressStream&) = delete;
    TCompressStream& operator=(const TCompressStream&) = delete;
    void Add(std::string_view bytes, std::string& out);
    void Flush(std::string& out);
    void Finish(std::string& out);

private:
    void End(int how, std::string& out);
    struct Context;
    std::unique_ptr<Context> context_;
};

// Unpacks such a stream piece by piece, each piece what one Flush (or Finish) handed out.
class TDecompressStream {
public:
    TDecompressStream();
    ~TDecompressStream();
    TDecompressStream(const TDecompressStream&) = delete;
    TDecompressStream& operator=(const TDecompressStream&) = delete;
    // Appends the `size` bytes the piece unpacks to; CompressError when it is damaged or cut off,
    // or unpacks to other than `size` bytes.
    void Add(std::string_view packed, std::size_t size, std::string& out);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// The CRC-32 of the bytes (the one of zip and PNG), continued from `crc` (0 to begin).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

} // namespace varex
