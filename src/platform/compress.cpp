/*
 * Wraps zstd's streaming calls in one class that packs pieces into a frame and one that unpacks
 * them, and computes a CRC-32. A stream owns one zstd context for its whole life; the context
 * carries the history that later pieces refer back to, so pieces must be unpacked in the order in
 * which they were packed. Results are appended to the caller's string, and failures of zstd while
 * packing or unpacking are thrown as CompressError.
 */
#include "platform/compress.h"

#include <zstd.h>

#include <memory>
#include <vector>

namespace varex {

namespace {

// Frames of a foreign tool may ask for a huge window: what this program never writes is refused.
constexpr int kWindowLogMax = 27;

} // namespace

struct TCompressStream::Context {
    ZSTD_CCtx* c = nullptr;
    // Output buffer between zstd and the caller's string, sized once and reused by Add and End.
    std::vector<char> chunk;
};

TCompressStream::TCompressStream(int level) : context_(std::make_unique<Context>()) {
    context_->c = ZSTD_createCCtx();
    if (context_->c == nullptr) {
        throw CompressError("Komprimieren nicht möglich: kein Speicher");
    }
    ZSTD_CCtx_setParameter(context_->c, ZSTD_c_compressionLevel, level);
    context_->chunk.resize(ZSTD_CStreamOutSize());
}

// Context holds a raw zstd pointer and has no destructor of its own, so the zstd context must be
// freed here.
TCompressStream::~TCompressStream() {
    ZSTD_freeCCtx(context_->c);
}

void TCompressStream::Add(std::string_view bytes, std::string& out) {
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    // One call may stop early because the chunk is full, so this repeats until the input is used
    // up. zstd may keep bytes back in its context; out then grows only with a later Add, Flush or
    // Finish.
    while (in.pos < in.size) {
        ZSTD_outBuffer o{context_->chunk.data(), context_->chunk.size(), 0};
        const std::size_t r = ZSTD_compressStream2(context_->c, &o, &in, ZSTD_e_continue);
        if (ZSTD_isError(r) != 0) {
            throw CompressError("Komprimieren fehlgeschlagen");
        }
        out.append(context_->chunk.data(), o.pos);
    }
}

void TCompressStream::Flush(std::string& out) {
    End(ZSTD_e_flush, out);
}

void TCompressStream::Finish(std::string& out) {
    End(ZSTD_e_end, out);
}

void TCompressStream::End(int how, std::string& out) {
    ZSTD_inBuffer in{nullptr, 0, 0};
    for (;;) {
        ZSTD_outBuffer o{context_->chunk.data(), context_->chunk.size(), 0};
        const std::size_t r =
            ZSTD_compressStream2(context_->c, &o, &in, static_cast<ZSTD_EndDirective>(how));
        if (ZSTD_isError(r) != 0) {
            throw CompressError("Komprimieren fehlgeschlagen");
        }
        out.append(context_->chunk.data(), o.pos);
        // The result is the number of bytes zstd still has to hand out; leaving before it is zero
        // would cut the piece short.
        if (r == 0) {
            break;
        }
    }
}

struct TDecompressStream::Context {
    ZSTD_DCtx* d = nullptr;
};

TDecompressStream::TDecompressStream() : context_(std::make_unique<Context>()) {
    context_->d = ZSTD_createDCtx();
    if (context_->d == nullptr) {
        throw CompressError("Entpacken nicht möglich: kein Speicher");
    }
    // Limits the window to 2^27 bytes (128 MiB); a frame that asks for more fails in Add as
    // damaged data.
    ZSTD_DCtx_setParameter(context_->d, ZSTD_d_windowLogMax, kWindowLogMax);
}

TDecompressStream::~TDecompressStream() {
    ZSTD_freeDCtx(context_->d);
}

void TDecompressStream::Add(std::string_view packed, std::size_t size, std::string& out) {
    const std::size_t from = out.size();
    // One byte more than the piece may give: a piece that gives more is told, not cut.
    out.resize(from + size + 1);
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    ZSTD_outBuffer o{out.data() + from, size + 1, 0};
    while (in.pos < in.size && o.pos <= size) {
        const std::size_t before = in.pos;
        const std::size_t made = o.pos;
        const std::size_t r = ZSTD_decompressStream(context_->d, &o, &in);
        // A call that neither reads nor writes would repeat forever, so it counts as damage. On
        // failure out gets its former length back.
        if (ZSTD_isError(r) != 0 || (in.pos == before && o.pos == made)) {
            out.resize(from);
            throw CompressError("beschädigte Daten");
        }
    }
    // What the decoder still holds of the piece (its last block unpacked, not yet handed out).
    if (o.pos <= size) {
        ZSTD_inBuffer none{nullptr, 0, 0};
        const std::size_t r = ZSTD_decompressStream(context_->d, &o, &none);
        if (ZSTD_isError(r) != 0) {
            out.resize(from);
            throw CompressError("beschädigte Daten");
        }
    }
    // With size 10 the buffer has 11 bytes: 7 written means cut off, 11 means the piece holds more
    // than announced.
    if (o.pos != size) {
        out.resize(from);
        throw CompressError(o.pos < size ? "Daten abgeschnitten" : "beschädigte Daten");
    }
    out.resize(from + size);
}

namespace {

struct CrcTable {
    std::uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            // Eight shifts, one for each bit of the index: 128 reaches 1 after seven, and the
            // eighth makes the entry 0xEDB88320.
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            entry[n] = c;
        }
    }
};

constexpr CrcTable kCrc;

} // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Inverting here undoes the inversion at the end of the previous call, so Crc32(b, Crc32(a))
    // equals the value for a and b joined.
    crc = ~crc;
    for (const char b : bytes) {
        crc = kCrc.entry[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

} // namespace varex
