#include "platform/compress.h"

#include <zstd.h>

#include <memory>
#include <vector>

namespace varex {

namespace {

// Frames of a foreign tool may ask for a huge window: what this program never writes is refused.
constexpr int kWindowLogMax = 27;

} // namespace

std::string Compress(std::string_view bytes, int level) {
    struct Free {
        void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
    };
    const std::unique_ptr<ZSTD_CCtx, Free> context(ZSTD_createCCtx());
    if (!context) {
        throw CompressError("Komprimieren nicht möglich: kein Speicher");
    }
    // With its checksum, so that a damaged frame is told as such.
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t n =
        ZSTD_compress2(context.get(), out.data(), out.size(), bytes.data(), bytes.size());
    if (ZSTD_isError(n) != 0) {
        throw CompressError("Komprimieren fehlgeschlagen");
    }
    out.resize(n);
    return out;
}

std::string Decompress(std::string_view frames, std::size_t most) {
    struct Free {
        void operator()(ZSTD_DCtx* c) const { ZSTD_freeDCtx(c); }
    };
    const std::unique_ptr<ZSTD_DCtx, Free> context(ZSTD_createDCtx());
    if (!context) {
        throw CompressError("Entpacken nicht möglich: kein Speicher");
    }
    ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, kWindowLogMax);
    // Two passes: the first unpacks piece by piece into one small buffer, checks the frames and
    // counts the bytes; the second unpacks straight into the result, made once to its length (a
    // recording packs some fifty to a hundred to one: growing the result as it fills cost more
    // than the unpacking itself).
    std::vector<char> chunk(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in{frames.data(), frames.size(), 0};
    std::size_t total = 0;
    std::size_t hint = 0;
    bool full = true;
    while (in.pos < in.size || full) {
        ZSTD_outBuffer o{chunk.data(), chunk.size(), 0};
        const std::size_t before = in.pos;
        hint = ZSTD_decompressStream(context.get(), &o, &in);
        if (ZSTD_isError(hint) != 0) {
            throw CompressError("beschädigte Daten");
        }
        if (total + o.pos > most) {
            throw CompressError("Daten zu groß");
        }
        total += o.pos;
        full = o.pos == o.size;
        if (!full && in.pos == before && in.pos < in.size && o.pos == 0) {
            throw CompressError("beschädigte Daten");
        }
    }
    if (hint != 0) {
        throw CompressError("Daten abgeschnitten");
    }
    std::string out(total, '\0');
    ZSTD_DCtx_reset(context.get(), ZSTD_reset_session_only);
    in.pos = 0;
    ZSTD_outBuffer o{out.data(), out.size(), 0};
    while (in.pos < in.size || o.pos < total) {
        const std::size_t before = in.pos;
        const std::size_t made = o.pos;
        hint = ZSTD_decompressStream(context.get(), &o, &in);
        if (ZSTD_isError(hint) != 0 || (in.pos == before && o.pos == made)) {
            throw CompressError("beschädigte Daten");
        }
    }
    if (o.pos != total) {
        throw CompressError("beschädigte Daten");
    }
    return out;
}

struct TCompressStream::Context {
    ZSTD_CCtx* c = nullptr;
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

TCompressStream::~TCompressStream() {
    ZSTD_freeCCtx(context_->c);
}

void TCompressStream::Add(std::string_view bytes, std::string& out) {
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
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
    crc = ~crc;
    for (const char b : bytes) {
        crc = kCrc.entry[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

} // namespace varex
