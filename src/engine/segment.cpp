#include "engine/segment.h"

#include "data/stellpult.h"
#include "data/varexhard.h"

#include <array>
#include <cstdint>

namespace varex {

namespace {

// One row per symbol, the segments a, f, b, g, e, c, d, point as bits 7 .. 0.
constexpr std::array<std::uint8_t, 19> kSymbols = {
    0b11101110, // 0
    0b00100100, // 1
    0b10111010, // 2
    0b10110110, // 3
    0b01110100, // 4
    0b11010110, // 5
    0b11011110, // 6
    0b10100100, // 7
    0b11111110, // 8
    0b11110110, // 9
    0b00000000, // blank
    0b11111101, // A.
    0b01011111, // b.
    0b00011011, // c.
    0b11010111, // S.
    0b01011101, // h.
    0b01111101, // H.
    0b00001111, // u.
    0b11101111, // O.
};

} // namespace

bool SegmentLit(int Symbol, int s) {
    if (Symbol < 0 || Symbol >= static_cast<int>(kSymbols.size()) || s < 1 || s > 8) {
        return false;
    }
    return (kSymbols[static_cast<std::size_t>(Symbol)] >> (8 - s) & 1) != 0;
}

void ShowSegmentSymbol(int Stelle, int Symbol) {
    const auto& digit = Stellpult.S[Stelle];
    TvarexHard& hard = Varex();
    for (int s = 1; s <= 8; ++s) {
        hard.SetLed(digit[s], SegmentLit(Symbol, s) ? 1 : 0);
    }
}

} // namespace varex
