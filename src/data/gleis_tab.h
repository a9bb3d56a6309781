#pragma once
// The track table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexGleis {
    std::int16_t Block;  // block whose state the track shows, 0 none
    std::int16_t Melder; // detector of the track; -1 = follow the block only
    std::int16_t Index;  // own position in the table
    std::int16_t Lupe;   // detail view
    std::int16_t Beru;   // area overview
    std::int16_t PosX;   // detail-view X
    std::int16_t PosY1;  // detail-view Y of the first end
    std::int16_t PosY2;  // detail-view Y of the second end
    std::int16_t Len;    // detail-view length
    std::int16_t Len1;   // detail-view total length
    std::int16_t PosXB;  // overview X
    std::int16_t PosY1B; // overview Y1
    std::int16_t PosY2B; // overview Y2
    std::int16_t LenB;   // overview length
    std::int16_t Len1B;  // overview total length
    std::int16_t Typ;    // shape 0..8
    std::int16_t Status; // status bits, 1 = occupied
    std::int16_t Res34;  // reserved
    PString<3> Bereich;  // area of the designation
    PString<3> Bez;      // name of the designation
    std::uint8_t VsM;    // route mark (copy of the block's VsM)
    std::uint8_t Pad45;
};
static_assert(sizeof(TvarexGleis) == 46);
static_assert(offsetof(TvarexGleis, Block) == 0);
static_assert(offsetof(TvarexGleis, Melder) == 2);
static_assert(offsetof(TvarexGleis, Index) == 4);
static_assert(offsetof(TvarexGleis, Lupe) == 6);
static_assert(offsetof(TvarexGleis, Beru) == 8);
static_assert(offsetof(TvarexGleis, PosX) == 10);
static_assert(offsetof(TvarexGleis, PosY1) == 12);
static_assert(offsetof(TvarexGleis, PosY2) == 14);
static_assert(offsetof(TvarexGleis, Len) == 16);
static_assert(offsetof(TvarexGleis, Len1) == 18);
static_assert(offsetof(TvarexGleis, PosXB) == 20);
static_assert(offsetof(TvarexGleis, PosY1B) == 22);
static_assert(offsetof(TvarexGleis, PosY2B) == 24);
static_assert(offsetof(TvarexGleis, LenB) == 26);
static_assert(offsetof(TvarexGleis, Len1B) == 28);
static_assert(offsetof(TvarexGleis, Typ) == 30);
static_assert(offsetof(TvarexGleis, Status) == 32);
static_assert(offsetof(TvarexGleis, Res34) == 34);
static_assert(offsetof(TvarexGleis, Bereich) == 36);
static_assert(offsetof(TvarexGleis, Bez) == 40);
static_assert(offsetof(TvarexGleis, VsM) == 44);
static_assert(offsetof(TvarexGleis, Pad45) == 45);

static_assert(std::is_trivially_copyable_v<TvarexGleis>);

extern GrowTable<TvarexGleis> GleisTab; // indexed from 0
extern std::int16_t AnzGleise;          // equals the length of GleisTab

} // namespace varex
