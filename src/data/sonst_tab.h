#pragma once
// The table of the other elements of the layout data: its record, laid out byte for byte as in the
// layout data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all
// tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexSonst {
    std::int16_t Index; // own position in the table; rewritten on every load
    std::int16_t Lupe;  // detail view 1..8
    std::int16_t Beru;  // area overview 1..5
    std::int16_t PosX;  // detail-view X
    std::int16_t PosY;  // detail-view Y
    // detail-view length; for an uncoupler (Typ 6) its on state 0/1
    std::int16_t Len;
    std::int16_t Hoe;   // detail-view height or variant
    std::int16_t PosXB; // overview X; for an uncoupler its first button
    std::int16_t PosYB; // overview Y; for an uncoupler its second button
    // overview length; for an uncoupler the LED or output switched while on
    std::int16_t LenB;
    // overview height; for an uncoupler its on time in ms (below 1000 the panel uses 2000 ms)
    std::int16_t HoeB;
    // kind: "0 = Bahnhofstext", "1 = einfacher Text", "2 = Bahnsteig", "3 = Prellbock", "4 =
    // Pfeile / Nummern", "5 = Varex-Fahrtrichtung", "6 = Entkuppler"
    std::int16_t Typ;
    PString<3> Bereich;  // area
    PString<16> KeyText; // key text by which commands find the element
    PString<16> Text1;   // first display text
    PString<16> Text2;   // second display text
    std::uint8_t Pad79;
};
static_assert(sizeof(TvarexSonst) == 80);
static_assert(offsetof(TvarexSonst, Index) == 0);
static_assert(offsetof(TvarexSonst, Lupe) == 2);
static_assert(offsetof(TvarexSonst, Beru) == 4);
static_assert(offsetof(TvarexSonst, PosX) == 6);
static_assert(offsetof(TvarexSonst, PosY) == 8);
static_assert(offsetof(TvarexSonst, Len) == 10);
static_assert(offsetof(TvarexSonst, Hoe) == 12);
static_assert(offsetof(TvarexSonst, PosXB) == 14);
static_assert(offsetof(TvarexSonst, PosYB) == 16);
static_assert(offsetof(TvarexSonst, LenB) == 18);
static_assert(offsetof(TvarexSonst, HoeB) == 20);
static_assert(offsetof(TvarexSonst, Typ) == 22);
static_assert(offsetof(TvarexSonst, Bereich) == 24);
static_assert(offsetof(TvarexSonst, KeyText) == 28);
static_assert(offsetof(TvarexSonst, Text1) == 45);
static_assert(offsetof(TvarexSonst, Text2) == 62);
static_assert(offsetof(TvarexSonst, Pad79) == 79);

static_assert(std::is_trivially_copyable_v<TvarexSonst>);

extern GrowTable<TvarexSonst> SonstTab; // indexed from 0
extern std::int16_t AnzSonstige;        // equals the length of SonstTab

} // namespace varex
