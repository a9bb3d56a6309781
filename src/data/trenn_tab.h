#pragma once
// The separation-point table of the layout data: its record, laid out byte for byte as in the
// layout data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all
// tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexTrenn {
    std::int16_t VBlock; // block before the separation point, 0 = slot not in use
    std::int16_t NBlock; // block behind it
    std::int16_t Typ;    // "0=ohne Wechsel, 1 vorwärts, 2 rückwärts"
    std::int16_t Lupe;   // detail view of the symbol
    std::int16_t PosX;   // X of the symbol
    std::int16_t PosY;   // Y of the symbol
    // state 0, 1 or 2 (written by route setting, cancel and basic position)
    std::int16_t Status;
};
static_assert(sizeof(TvarexTrenn) == 14);
static_assert(offsetof(TvarexTrenn, VBlock) == 0);
static_assert(offsetof(TvarexTrenn, NBlock) == 2);
static_assert(offsetof(TvarexTrenn, Typ) == 4);
static_assert(offsetof(TvarexTrenn, Lupe) == 6);
static_assert(offsetof(TvarexTrenn, PosX) == 8);
static_assert(offsetof(TvarexTrenn, PosY) == 10);
static_assert(offsetof(TvarexTrenn, Status) == 12);

static_assert(std::is_trivially_copyable_v<TvarexTrenn>);

inline constexpr int MaxTrenn = 30;

using TTrennTab = NotedArray<TvarexTrenn, 1, MaxTrenn>;
extern TTrennTab TrennTab;    // separation points 1..30; in use: 1..AnzTrenn
extern std::int16_t AnzTrenn; // separation points in use, slots 1..AnzTrenn

} // namespace varex
