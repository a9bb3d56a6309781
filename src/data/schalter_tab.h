#pragma once
// The switch table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexSchalter {
    std::int16_t Led; // LED of the switch
    // switch type as entered in the editor; only the editor reads it
    std::int16_t Typ;
    std::int16_t TastA;   // button that toggles the switch
    std::int16_t TastEin; // button that switches it on
    std::int16_t TastAus; // button that switches it off
    std::uint8_t InUse;   // the switch is defined
    // written by the editor as 1 when Typ is 0 or 1, else 0; no other reader
    std::uint8_t Toggle;
    // the switch is on (run-time; set and cleared by the key scan and by the desk texts "#S,"
    // with ".1" or ".0")
    std::uint8_t bEin;
    std::uint8_t Pad13;
};
static_assert(sizeof(TvarexSchalter) == 14);
static_assert(offsetof(TvarexSchalter, Led) == 0);
static_assert(offsetof(TvarexSchalter, Typ) == 2);
static_assert(offsetof(TvarexSchalter, TastA) == 4);
static_assert(offsetof(TvarexSchalter, TastEin) == 6);
static_assert(offsetof(TvarexSchalter, TastAus) == 8);
static_assert(offsetof(TvarexSchalter, InUse) == 10);
static_assert(offsetof(TvarexSchalter, Toggle) == 11);
static_assert(offsetof(TvarexSchalter, bEin) == 12);
static_assert(offsetof(TvarexSchalter, Pad13) == 13);

static_assert(std::is_trivially_copyable_v<TvarexSchalter>);

inline constexpr int MaxSchalter = 2512;

using TSchalterTab = NotedArray<TvarexSchalter, 0, MaxSchalter>;
extern TSchalterTab SchalterTab; // switches 0..2512; defined when InUse is 1

} // namespace varex
