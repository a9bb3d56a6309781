#pragma once
// Plain byte streams for the program's own binary formats: numbers as little-endian or as
// variable-length integers (7 bits a byte, the high bit for "more"; signed values zig-zagged),
// byte strings with their length in front. The reader checks every read against the end of its
// bytes and raises ByteCodecError instead of reading past it.
#include "platform/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace varex {

// A read past the end, or a length or number beyond what the reader was told to accept.
class ByteCodecError : public VarexError {
public:
    using VarexError::VarexError;
};

// A signed number as the codec writes it: zig-zagged, so that small negative numbers stay short.
inline std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// The same variable-length forms put into a buffer at `size` (at most ten bytes each), for
// events of a few bytes built on the stack.
inline void PutUnsigned(char* to, std::size_t& size, std::uint64_t v) {
    while (v >= 0x80) {
        to[size++] = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    to[size++] = static_cast<char>(v);
}
inline void PutSigned(char* to, std::size_t& size, std::int64_t v) {
    PutUnsigned(to, size, ZigZag(v));
}

class TByteWriter {
public:
    explicit TByteWriter(std::string& out) : out_(out) {}
    void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void Unsigned(std::uint64_t v) {
        if (v < 0x80) { // one byte, as most counts and numbers on the tape are
            out_.push_back(static_cast<char>(v));
            return;
        }
        char bytes[10];
        std::size_t size = 0;
        PutUnsigned(bytes, size, v);
        out_.append(bytes, size);
    }
    void Signed(std::int64_t v) { Unsigned(ZigZag(v)); }
    void Fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void Double(double d) {
        std::uint64_t v = 0;
        std::memcpy(&v, &d, sizeof v);
        Fixed64(v);
    }
    void Bytes(std::string_view bytes) {
        Unsigned(bytes.size());
        out_.append(bytes);
    }
    void Raw(const void* bytes, std::size_t size) {
        out_.append(static_cast<const char*>(bytes), size);
    }

private:
    std::string& out_;
};

class TByteReader {
public:
    explicit TByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::size_t Position() const { return pos_; }
    std::size_t Left() const { return bytes_.size() - pos_; }

    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint64_t Unsigned() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        throw ByteCodecError("Zahl zu lang");
    }
    // An unsigned value that must not exceed most.
    std::uint64_t Unsigned(std::uint64_t most) {
        const std::uint64_t v = Unsigned();
        if (v > most) {
            throw ByteCodecError("Wert ausserhalb des Bereichs");
        }
        return v;
    }
    std::int64_t Signed() {
        const std::uint64_t v = Unsigned();
        return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1));
    }
    std::uint64_t Fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        }
        return v;
    }
    double Double() {
        const std::uint64_t v = Fixed64();
        double d = 0;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    // A byte string with its length in front, at most `most` bytes long.
    std::string_view Bytes(std::size_t most = SIZE_MAX) {
        const std::uint64_t n = Unsigned();
        if (n > most || n > Left()) {
            throw ByteCodecError("Länge ausserhalb der Daten");
        }
        return Raw(static_cast<std::size_t>(n));
    }
    std::string_view Raw(std::size_t n) {
        Need(n);
        const std::string_view v = bytes_.substr(pos_, n);
        pos_ += n;
        return v;
    }

private:
    void Need(std::size_t n) const {
        if (n > bytes_.size() - pos_) {
            throw ByteCodecError("Daten zu kurz");
        }
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

} // namespace varex
