#include "support/golden.h"

#include "data/varexallg.h"
#include "platform/filereplace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace varex::test {

std::string Digest(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001b3ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[h & 0xF];
        h >>= 4;
    }
    return text;
}

namespace {

std::string Shown(std::string_view line) {
    constexpr std::size_t kMax = 160;
    std::string out;
    for (char c : line.substr(0, kMax)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && c != '\t') {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return line.size() > kMax ? out + " ..." : out;
}

// Line k (from 0) of the text and whether it has one.
bool LineOf(std::string_view text, std::size_t k, std::string_view& line) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            return false;
        }
        at = end + 1;
    }
    if (at > text.size() || (at == text.size() && k > 0)) {
        return false;
    }
    const std::size_t end = text.find('\n', at);
    line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    return true;
}

std::string FirstDifference(std::string_view was, std::string_view now) {
    for (std::size_t k = 0;; ++k) {
        std::string_view a;
        std::string_view b;
        const bool hasA = LineOf(was, k, a);
        const bool hasB = LineOf(now, k, b);
        if (!hasA && !hasB) {
            return "The reference is the same as the output now: it was not written by the code "
                   "before "
                   "the change";
        }
        if (hasA != hasB || a != b) {
            return "First differing line " + std::to_string(k + 1) +
                   ":\n  golden: " + (hasA ? Shown(a) : std::string("(no such line)")) +
                   "\n  now:    " + (hasB ? Shown(b) : std::string("(no such line)"));
        }
    }
}

} // namespace

std::string GoldenMismatch(std::string_view name, std::string_view bytes, std::string_view golden,
                           const std::source_location& at, const std::string* reference) {
    const std::string actual = Digest(bytes);
    const std::string place = std::string(at.file_name()) + ":" + std::to_string(at.line());
    std::string text = std::string(name) + " (" + std::to_string(bytes.size()) +
                       " bytes) differs from its golden: digest " + actual + ", the golden " +
                       std::string(golden) + " (" + place + ").\n";
    if (reference != nullptr) {
        text += FirstDifference(*reference, bytes) + "\n";
    } else {
        text +=
            "To see the first differing line: run this test on the code before the change "
            "with VAREX_GOLDEN_DUMP=<folder>, then here with VAREX_GOLDEN_REFERENCE=<folder>.\n";
    }
    text += "Once the difference is checked and meant, take the new golden: put " + actual +
            " in place of " + std::string(golden) + " at " + place + ".";
    return text;
}

void ExpectDigest(std::string_view name, std::string_view bytes, std::string_view digest,
                  std::source_location at) {
    if (const char* dir = std::getenv("VAREX_GOLDEN_DUMP"); dir != nullptr && *dir != '\0') {
        ReplaceFile(std::string(dir) + "/" + std::string(name), bytes);
    }
    if (Digest(bytes) == digest) {
        return;
    }
    std::string reference;
    bool haveReference = false;
    if (const char* dir = std::getenv("VAREX_GOLDEN_REFERENCE"); dir != nullptr && *dir != '\0') {
        std::ifstream in(std::string(dir) + "/" + std::string(name), std::ios::binary);
        if (in) {
            reference.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            haveReference = true;
        }
    }
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
        << GoldenMismatch(name, bytes, digest, at, haveReference ? &reference : nullptr);
}

namespace {

// The noise: the generator's raw output only (no standard distribution, whose results differ
// between libraries).
class Noise {
public:
    explicit Noise(unsigned seed) : gen_(seed) {}
    void Fill(void* data, std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(data);
        for (std::size_t i = 0; i < size; i += 2) {
            const std::uint32_t r = gen_();
            std::uint16_t word = 0;
            if (r % 4 != 0) {
                word = static_cast<std::uint16_t>(static_cast<int>((r >> 2) % 43) - 2);
            } else {
                word = static_cast<std::uint16_t>(r >> 16);
            }
            bytes[i] = static_cast<unsigned char>(word & 0xFF);
            if (i + 1 < size) {
                bytes[i + 1] = static_cast<unsigned char>(word >> 8);
            }
        }
    }

private:
    std::mt19937 gen_;
};

template <typename Table> void FillTable(Noise& noise, Table& table) {
    for (auto& record : table) {
        noise.Fill(&record, sizeof record);
    }
}

} // namespace

void ScrambleBytes(void* record, std::size_t size, unsigned seed) {
    Noise noise(seed);
    noise.Fill(record, size);
}

void ScrambleLayout(unsigned seed) {
    Noise noise(seed);
    FillTable(noise, BlockTab);
    FillTable(noise, MelderTab);
    FillTable(noise, WeichenTab);
    FillTable(noise, StreckenTab);
    FillTable(noise, ZugTab);
    FillTable(noise, SignalTab);
    FillTable(noise, StrassenTab);
    FillTable(noise, SonstTab);
    FillTable(noise, BahnUGTab);
    FillTable(noise, GleisTab);
    FillTable(noise, TrennTab);
    FillTable(noise, TastenBefehlTab);
    FillTable(noise, SondertastenTab);
    noise.Fill(&Stellpult, sizeof Stellpult);
    noise.Fill(&ZugSpeicherPos, sizeof ZugSpeicherPos);
    FillTable(noise, SchalterTab);
}

namespace {
struct KeptPlace {
    std::int16_t index, lupe, beru;
};
template <typename Table> void Keep(const Table& table, std::vector<KeptPlace>& to) {
    for (const auto& r : table) {
        to.push_back({r.Index, r.Lupe, r.Beru});
    }
}
template <typename Table> void PutBack(Table& table, const std::vector<KeptPlace>& from) {
    std::size_t i = 0;
    for (auto& r : table) {
        r.Index = from[i].index;
        r.Lupe = from[i].lupe;
        r.Beru = from[i].beru;
        ++i;
    }
}
} // namespace

struct KeptPlaces::Places {
    std::vector<KeptPlace> blocks, turnouts, lines, signals, others, crossings, tracks;
};

KeptPlaces::KeptPlaces() : places_(std::make_unique<Places>()) {
    Keep(std::as_const(BlockTab), places_->blocks);
    Keep(std::as_const(WeichenTab), places_->turnouts);
    Keep(std::as_const(StreckenTab), places_->lines);
    Keep(std::as_const(SignalTab), places_->signals);
    Keep(std::as_const(SonstTab), places_->others);
    Keep(std::as_const(BahnUGTab), places_->crossings);
    Keep(std::as_const(GleisTab), places_->tracks);
}

KeptPlaces::~KeptPlaces() = default;

void KeptPlaces::Restore() const {
    PutBack(BlockTab, places_->blocks);
    PutBack(WeichenTab, places_->turnouts);
    PutBack(StreckenTab, places_->lines);
    PutBack(SignalTab, places_->signals);
    PutBack(SonstTab, places_->others);
    PutBack(BahnUGTab, places_->crossings);
    PutBack(GleisTab, places_->tracks);
}

} // namespace varex::test
