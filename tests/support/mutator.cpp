#include "support/mutator.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace varex::test {

namespace {

std::string Num(long long v) {
    return std::to_string(v);
}

// Texts that readers of numbers and lines meet at their edges.
const char* const kTextPieces[] = {
    ";",          ";;",          "\r\n",        "\n",     "\r",        "\t",
    "=",          "[",           "]",           "[x]",    "$",         "-",
    "+",          " ",           "0",           "-1",     "32767",     "32768",
    "-32768",     "-32769",      "65535",       "99999",  "100000",    "2147483647",
    "2147483648", "-2147483648", "-2147483649", "$FFFF",  "$7FFFFFFF", "$80000000",
    "$FFFFFFFF",  "$100000000",  "0x10",        "1e5",    "1,5",       "9,99",
    "99:99",      "24:00",       "-5:-5",       "\xFC",   "\x81",      "\x9D",
    "\xFF",       "Zeit",        "Bhf",         "Gleis",  "Rand",      "Titel",
    "Sekt",       "999",         "90000",       "-90000", "\x7F",      "" /* a NUL byte */,
};

// Numbers to write into a number field of the file.
constexpr long long kEdgeValues[] = {
    0,
    -1,
    1,
    2,
    8,
    9,
    15,
    16,
    30,
    31,
    255,
    256,
    600,
    601,
    32767,
    32768,
    -32768,
    -32769,
    65535,
    65536,
    -2,
    5,
    6,
    400,
    401,
    512,
    513,
    2147483647LL,
    -2147483648LL,
};

} // namespace

void PutLe(std::string& bytes, std::size_t offset, int width, long long value) {
    const auto u = static_cast<unsigned long long>(value);
    for (int i = 0; i < width && offset + static_cast<std::size_t>(i) < bytes.size(); ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}

std::string Picture(const std::string& bytes, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (bytes.size() > max) {
        out += "... (" + Num(static_cast<long long>(bytes.size())) + " Bytes)";
    }
    return out;
}

std::uint32_t Mutator::Below(std::uint64_t n) {
    if (n == 0) {
        return 0;
    }
    // Two draws give 64 bits; the small bias of the remainder does not matter here.
    const std::uint64_t r = (static_cast<std::uint64_t>(rng_()) << 32) | rng_();
    return static_cast<std::uint32_t>(r % n);
}

std::size_t Mutator::Position(const std::string& bytes, bool inclusiveEnd) {
    return Below(bytes.size() + (inclusiveEnd ? 1 : 0));
}

void Mutator::Mutate(const MutSeed& seed, std::string& bytes, std::string& what) {
    bytes.assign(seed.bytes);
    what = seed.name + ":";
    // Mostly one change, sometimes two or three on top of each other.
    const std::uint32_t roll = Below(10);
    const int changes = roll < 7 ? 1 : roll < 9 ? 2 : 3;
    for (int i = 0; i < changes; ++i) {
        Once(seed, bytes, what);
    }
}

void Mutator::Once(const MutSeed& seed, std::string& bytes, std::string& what) {
    const std::uint32_t kinds = text_ ? 10 : 8;
    switch (Below(kinds)) {
    case 0:
    case 1: { // flipped bits
        const int flips = 1 + static_cast<int>(Below(8));
        for (int i = 0; i < flips && !bytes.empty(); ++i) {
            const std::size_t at = Position(bytes, false);
            const int bit = static_cast<int>(Below(8));
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            what += " Bit " + Num(bit) + " bei " + Num(static_cast<long long>(at)) + " gekippt;";
        }
        break;
    }
    case 2: { // cut off
        std::size_t keep = Position(bytes, false);
        if (Below(4) == 0 && !seed.fields.empty()) {
            keep = std::min(bytes.size(), seed.fields[Below(seed.fields.size())].offset + Below(5));
        }
        bytes.resize(keep);
        what += " nach " + Num(static_cast<long long>(keep)) + " Bytes abgeschnitten;";
        break;
    }
    case 3: { // a random tail: appended, or over the end
        const std::size_t n = 1 + Below(Below(4) == 0 ? 2000 : 64);
        std::string tail;
        for (std::size_t i = 0; i < n; ++i) {
            tail.push_back(static_cast<char>(Below(256)));
        }
        if (Below(2) == 0) {
            bytes += tail;
            what += " " + Num(static_cast<long long>(n)) + " Zufallsbytes angehängt;";
        } else {
            const std::size_t at = Position(bytes, true);
            bytes.replace(at, std::string::npos, tail);
            what += " ab " + Num(static_cast<long long>(at)) + " " +
                    Num(static_cast<long long>(n)) + " Zufallsbytes;";
        }
        break;
    }
    case 4:
    case 5: // a count or another number of the file
        SetField(seed, bytes, what);
        break;
    case 6: { // bytes taken out or put in (everything behind moves)
        const std::size_t at = Position(bytes, true);
        const std::size_t n = 1 + Below(Below(3) == 0 ? 400 : 8);
        if (Below(2) == 0 && at < bytes.size()) {
            bytes.erase(at, n);
            what += " " + Num(static_cast<long long>(n)) + " Bytes ab " +
                    Num(static_cast<long long>(at)) + " entfernt;";
        } else {
            bytes.insert(at, std::string(n, static_cast<char>(Below(2) == 0 ? 0 : Below(256))));
            what += " " + Num(static_cast<long long>(n)) + " Bytes bei " +
                    Num(static_cast<long long>(at)) + " eingefügt;";
        }
        break;
    }
    case 7: { // a stretch copied over another place, or appended (a longer file)
        if (bytes.empty()) {
            break;
        }
        const std::size_t from = Position(bytes, false);
        const std::size_t n = std::min<std::size_t>(1 + Below(300), bytes.size() - from);
        const std::string piece = bytes.substr(from, n);
        if (Below(2) == 0) {
            bytes += piece;
            what += " " + Num(static_cast<long long>(n)) + " Bytes ab " +
                    Num(static_cast<long long>(from)) + " angehängt;";
        } else {
            const std::size_t to = Position(bytes, false);
            bytes.replace(to, std::min(n, bytes.size() - to), piece);
            what += " " + Num(static_cast<long long>(n)) + " Bytes von " +
                    Num(static_cast<long long>(from)) + " nach " + Num(static_cast<long long>(to)) +
                    " kopiert;";
        }
        break;
    }
    default:
        TextChange(bytes, what);
        break;
    }
}

void Mutator::SetField(const MutSeed& seed, std::string& bytes, std::string& what) {
    MutField f;
    if (!seed.fields.empty() && Below(4) != 0) {
        f = seed.fields[Below(seed.fields.size())];
    } else {
        // Any aligned 16-bit or 32-bit number of the file.
        f.width = Below(3) == 0 ? 4 : 2;
        f.offset = Position(bytes, false) & ~static_cast<std::size_t>(f.width - 1);
    }
    if (f.offset >= bytes.size()) {
        return;
    }
    long long current = 0;
    for (int i = f.width - 1; i >= 0; --i) {
        const std::size_t at = f.offset + static_cast<std::size_t>(i);
        current = (current << 8) | (at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0);
    }
    long long value;
    const std::uint32_t pick = Below(f.unit > 0 ? 6 : 3);
    if (pick >= 3) {
        // A count against the length: just beyond what the rest allows, or one more or less.
        const std::size_t first =
            f.after != 0 ? f.after : f.offset + static_cast<std::size_t>(f.width);
        const long long fits =
            first <= bytes.size() ? static_cast<long long>((bytes.size() - first) / f.unit) : 0;
        const long long choices[] = {fits + 1, current + 1, current - 1, current * 2, fits};
        value = choices[Below(std::size(choices))];
    } else if (pick == 2) {
        value = static_cast<long long>(rng_()) - (1LL << 31);
    } else {
        value = kEdgeValues[Below(std::size(kEdgeValues))];
    }
    PutLe(bytes, f.offset, f.width, value);
    what += " Zahl bei " + Num(static_cast<long long>(f.offset)) + " (" + Num(f.width) +
            " Bytes) := " + Num(value) + ";";
}

void Mutator::TextChange(std::string& bytes, std::string& what) {
    switch (Below(6)) {
    case 0: { // a piece put in
        const std::uint32_t k = Below(std::size(kTextPieces));
        std::string piece = kTextPieces[k];
        if (piece.empty()) {
            piece.assign(1, '\0');
        }
        const std::size_t at = Position(bytes, true);
        bytes.insert(at, piece);
        what +=
            " \"" + Picture(piece) + "\" bei " + Num(static_cast<long long>(at)) + " eingefügt;";
        break;
    }
    case 1: { // a number replaced by an edge value
        std::vector<std::pair<std::size_t, std::size_t>> numbers;
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] >= '0' && bytes[i] <= '9') {
                std::size_t e = i;
                while (e < bytes.size() && bytes[e] >= '0' && bytes[e] <= '9') {
                    ++e;
                }
                numbers.emplace_back(i, e - i);
                i = e;
            } else {
                ++i;
            }
        }
        if (numbers.empty()) {
            break;
        }
        const auto [at, n] = numbers[Below(numbers.size())];
        const std::string piece = kTextPieces[14 + Below(16)];
        bytes.replace(at, n, piece);
        what += " Zahl bei " + Num(static_cast<long long>(at)) + " := \"" + Picture(piece) + "\";";
        break;
    }
    case 2: { // a line doubled, many times, or dropped
        const std::size_t at = Position(bytes, false);
        const std::size_t b = at == 0 ? 0 : bytes.rfind('\n', at - 1) + 1;
        std::size_t e = bytes.find('\n', b);
        e = e == std::string::npos ? bytes.size() : e + 1;
        const std::string line = bytes.substr(b, e - b);
        if (Below(3) == 0) {
            bytes.erase(b, e - b);
            what += " Zeile bei " + Num(static_cast<long long>(b)) + " entfernt;";
        } else {
            const std::size_t times =
                manyLines_ > 0 && Below(60) == 0 ? manyLines_ - 8 + Below(16) : 1 + Below(3);
            std::string copies;
            for (std::size_t i = 0; i < times; ++i) {
                copies += line;
            }
            bytes.insert(e, copies);
            what += " Zeile bei " + Num(static_cast<long long>(b)) + " " +
                    Num(static_cast<long long>(times)) + "-mal verdoppelt;";
        }
        break;
    }
    case 3: { // a very long cell
        const std::size_t at = Position(bytes, true);
        const std::size_t n = 1 + Below(5000);
        bytes.insert(at, std::string(n, static_cast<char>('0' + Below(10))));
        what += " " + Num(static_cast<long long>(n)) + " Ziffern bei " +
                Num(static_cast<long long>(at)) + ";";
        break;
    }
    case 4: { // line ends changed
        const char* const ends[] = {"\n", "\r", "\r\r\n", ""};
        const std::string to = ends[Below(std::size(ends))];
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                out += to;
                ++i;
            } else {
                out += bytes[i];
            }
        }
        bytes = out;
        what += " Zeilenenden := \"" + Picture(to) + "\";";
        break;
    }
    default: { // one byte replaced by any other
        if (bytes.empty()) {
            break;
        }
        const std::size_t at = Position(bytes, false);
        bytes[at] = static_cast<char>(Below(256));
        what += " Byte bei " + Num(static_cast<long long>(at)) +
                " := " + Num(static_cast<unsigned char>(bytes[at])) + ";";
        break;
    }
    }
}

} // namespace varex::test
