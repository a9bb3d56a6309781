#pragma once
// The single-track line table of the layout data: its record, laid out byte for byte as in the
// layout data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all
// tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexStrecke {
    std::int16_t Tast1;  // button: line direction forward
    std::int16_t Tast2;  // button: line direction backward
    std::int16_t Led1;   // LED direction forward
    std::int16_t Led2;   // LED direction backward
    std::int16_t Index;  // 1-based index of the line's symbol pair, 0 = not in use
    std::int16_t Lupe;   // detail view
    std::int16_t Beru;   // area overview
    std::int16_t PosX;   // detail-view X
    std::int16_t PosY;   // detail-view Y
    std::int16_t PosXB;  // overview X
    std::int16_t PosYB;  // overview Y
    std::int16_t VoRu;   // direction state of the line, 0 none
    std::uint8_t Invert; // drawing direction inverted
    std::uint8_t Pad25;
    CheckedArray<std::int16_t, 1, 16> Block; // blocks of the line, entries 1..16, 0 empty
    CheckedArray<std::int16_t, 1, 15> Res58; // reserved; only ClearLayoutData writes it (all 0)
    std::int16_t LSpM;                       // LED: line locked
    PString<3> Bereich;                      // area
    PString<8> Bez;                          // name of the line
    std::uint8_t Pad103;
};
static_assert(sizeof(TvarexStrecke) == 104);
static_assert(offsetof(TvarexStrecke, Tast1) == 0);
static_assert(offsetof(TvarexStrecke, Tast2) == 2);
static_assert(offsetof(TvarexStrecke, Led1) == 4);
static_assert(offsetof(TvarexStrecke, Led2) == 6);
static_assert(offsetof(TvarexStrecke, Index) == 8);
static_assert(offsetof(TvarexStrecke, Lupe) == 10);
static_assert(offsetof(TvarexStrecke, Beru) == 12);
static_assert(offsetof(TvarexStrecke, PosX) == 14);
static_assert(offsetof(TvarexStrecke, PosY) == 16);
static_assert(offsetof(TvarexStrecke, PosXB) == 18);
static_assert(offsetof(TvarexStrecke, PosYB) == 20);
static_assert(offsetof(TvarexStrecke, VoRu) == 22);
static_assert(offsetof(TvarexStrecke, Invert) == 24);
static_assert(offsetof(TvarexStrecke, Pad25) == 25);
static_assert(offsetof(TvarexStrecke, Block) == 26);
static_assert(offsetof(TvarexStrecke, Res58) == 58);
static_assert(offsetof(TvarexStrecke, LSpM) == 88);
static_assert(offsetof(TvarexStrecke, Bereich) == 90);
static_assert(offsetof(TvarexStrecke, Bez) == 94);
static_assert(offsetof(TvarexStrecke, Pad103) == 103);

static_assert(std::is_trivially_copyable_v<TvarexStrecke>);

inline constexpr int MaxStrecken = 16;

using TStreckenTab = NotedArray<TvarexStrecke, 1, MaxStrecken>;
extern TStreckenTab StreckenTab; // single-track lines 1..16; in use when Index is not 0
extern std::int16_t AnzStrecken;

} // namespace varex
