#pragma once
// The detector table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexMelder {
    std::int16_t Num;   // detector number, equals the slot
    std::int16_t Ledan; // LED lit while the detector reports occupied
    // LED of the free detector; the input scan switches it off while the detector reports
    // occupied
    std::int16_t Ledaus;
    // occupied state kept by the input scan; a load keeps the stored value
    std::uint8_t Belegt;
    std::uint8_t Pad7;
};
static_assert(sizeof(TvarexMelder) == 8);
static_assert(offsetof(TvarexMelder, Num) == 0);
static_assert(offsetof(TvarexMelder, Ledan) == 2);
static_assert(offsetof(TvarexMelder, Ledaus) == 4);
static_assert(offsetof(TvarexMelder, Belegt) == 6);
static_assert(offsetof(TvarexMelder, Pad7) == 7);

static_assert(std::is_trivially_copyable_v<TvarexMelder>);

inline constexpr int MaxMelder = 512;

using TMelderTab = NotedArray<TvarexMelder, 1, MaxMelder>;
extern TMelderTab MelderTab; // detectors 1..512, all always exist

} // namespace varex
