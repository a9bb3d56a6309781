#pragma once
// The table of the special buttons of the layout data: its record, laid out byte for byte as in the
// layout data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all
// tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexSondertaste {
    PString<10> Bez; // name of the special
    std::uint8_t Pad11;
    std::int16_t Num; // button number; 0 when the editor cell does not hold a number
};
static_assert(sizeof(TvarexSondertaste) == 14);
static_assert(offsetof(TvarexSondertaste, Bez) == 0);
static_assert(offsetof(TvarexSondertaste, Pad11) == 11);
static_assert(offsetof(TvarexSondertaste, Num) == 12);

static_assert(std::is_trivially_copyable_v<TvarexSondertaste>);

extern GrowTable<TvarexSondertaste> SondertastenTab; // indexed from 0; row 0: header row "0", 0
extern std::int16_t AnzSondertasten;                 // equals the length of SondertastenTab

} // namespace varex
