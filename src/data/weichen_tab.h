#pragma once
// The turnout table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexWeiche {
    std::int16_t Num;    // turnout number, equals the slot
    std::int16_t fLedR;  // route LED of the right position
    std::int16_t fLedL;  // route LED of the left position
    std::int16_t Block;  // block (or auxiliary block) the turnout lies in
    std::int16_t Melder; // detector of the turnout, used in preference to Block
    std::int16_t bLedR;  // occupied LED, right position
    std::int16_t bLedL;  // occupied LED, left position
    // second block of a crossing turnout (Typ 8 or 9); for the coupled kinds 11 and 13 the
    // number of the driving turnout
    std::int16_t BlockD;
    // second detector of a crossing turnout; for the coupled kinds 10 and 12 the number of the
    // partner turnout
    std::int16_t MelderD;
    std::int16_t fgLedR; // route LED of the right track
    std::int16_t fgLedL; // route LED of the left track
    std::int16_t bgLedR; // occupied LED of the right track
    std::int16_t bgLedL; // occupied LED of the left track
    std::int16_t fLedS;  // route LED of the point
    std::int16_t bLedS;  // occupied LED of the point
    std::int16_t WGT;    // group button of the turnout
    std::int16_t WTr;    // button that throws it right
    std::int16_t WTl;    // button that throws it left
    std::int16_t WSpM;   // LED: turnout locked by the operator
    std::int16_t WVrM;   // LED: turnout locked by a route
    std::int16_t Index;  // 1-based index of the turnout's symbol pair, 0 = not in use
    std::int16_t Lupe;   // detail view
    std::int16_t Beru;   // area overview
    std::int16_t PosX;   // detail-view X
    std::int16_t PosY;   // detail-view Y
    std::int16_t PosH;   // spacing of the shape
    std::int16_t LenM;   // length of the point leg
    std::int16_t LenG;   // length of the straight leg
    std::int16_t LenA;   // length of the diverging leg
    std::int16_t PosXB;  // overview X
    std::int16_t PosYB;  // overview Y
    std::int16_t PosHB;  // overview spacing
    std::int16_t LenMB;  // overview point leg
    std::int16_t LenGB;  // overview straight leg
    std::int16_t LenAB;  // overview diverging leg
    // kind 0..13: 0-3 plain turnouts, 4-7 with the point leg on a slant, 8 and 9 crossing
    // turnouts, 10-13 coupled pairs
    std::int16_t Typ;
    std::int16_t Stat; // state bits, bit 0 occupied
    std::int16_t VrMa; // lock count by routes; above 0 the turnout may not be thrown
    // count of set routes that hold the turnout as flank protection
    std::int16_t ShMa;
    std::int16_t Fst; // route holding the turnout, -1 none
    // coil connections swapped: right and left commands exchanged when queued
    std::uint8_t Invert;
    std::uint8_t Mittel; // middle (three-way) turnout
    std::uint8_t Links;  // commanded position: 1 left, 0 right
    std::uint8_t Liegt;  // the turnout lies in the commanded position
    std::uint8_t bSpM;   // turnout locked by the operator
    std::uint8_t bShM;   // flank-protection mark, set by route setting
    PString<3> Bereich;  // area of the designation
    PString<6> Weiche;   // turnout name of the designation
    std::uint8_t Pad97;
};
static_assert(sizeof(TvarexWeiche) == 98);
static_assert(offsetof(TvarexWeiche, Num) == 0);
static_assert(offsetof(TvarexWeiche, fLedR) == 2);
static_assert(offsetof(TvarexWeiche, fLedL) == 4);
static_assert(offsetof(TvarexWeiche, Block) == 6);
static_assert(offsetof(TvarexWeiche, Melder) == 8);
static_assert(offsetof(TvarexWeiche, bLedR) == 10);
static_assert(offsetof(TvarexWeiche, bLedL) == 12);
static_assert(offsetof(TvarexWeiche, BlockD) == 14);
static_assert(offsetof(TvarexWeiche, MelderD) == 16);
static_assert(offsetof(TvarexWeiche, fgLedR) == 18);
static_assert(offsetof(TvarexWeiche, fgLedL) == 20);
static_assert(offsetof(TvarexWeiche, bgLedR) == 22);
static_assert(offsetof(TvarexWeiche, bgLedL) == 24);
static_assert(offsetof(TvarexWeiche, fLedS) == 26);
static_assert(offsetof(TvarexWeiche, bLedS) == 28);
static_assert(offsetof(TvarexWeiche, WGT) == 30);
static_assert(offsetof(TvarexWeiche, WTr) == 32);
static_assert(offsetof(TvarexWeiche, WTl) == 34);
static_assert(offsetof(TvarexWeiche, WSpM) == 36);
static_assert(offsetof(TvarexWeiche, WVrM) == 38);
static_assert(offsetof(TvarexWeiche, Index) == 40);
static_assert(offsetof(TvarexWeiche, Lupe) == 42);
static_assert(offsetof(TvarexWeiche, Beru) == 44);
static_assert(offsetof(TvarexWeiche, PosX) == 46);
static_assert(offsetof(TvarexWeiche, PosY) == 48);
static_assert(offsetof(TvarexWeiche, PosH) == 50);
static_assert(offsetof(TvarexWeiche, LenM) == 52);
static_assert(offsetof(TvarexWeiche, LenG) == 54);
static_assert(offsetof(TvarexWeiche, LenA) == 56);
static_assert(offsetof(TvarexWeiche, PosXB) == 58);
static_assert(offsetof(TvarexWeiche, PosYB) == 60);
static_assert(offsetof(TvarexWeiche, PosHB) == 62);
static_assert(offsetof(TvarexWeiche, LenMB) == 64);
static_assert(offsetof(TvarexWeiche, LenGB) == 66);
static_assert(offsetof(TvarexWeiche, LenAB) == 68);
static_assert(offsetof(TvarexWeiche, Typ) == 70);
static_assert(offsetof(TvarexWeiche, Stat) == 72);
static_assert(offsetof(TvarexWeiche, VrMa) == 74);
static_assert(offsetof(TvarexWeiche, ShMa) == 76);
static_assert(offsetof(TvarexWeiche, Fst) == 78);
static_assert(offsetof(TvarexWeiche, Invert) == 80);
static_assert(offsetof(TvarexWeiche, Mittel) == 81);
static_assert(offsetof(TvarexWeiche, Links) == 82);
static_assert(offsetof(TvarexWeiche, Liegt) == 83);
static_assert(offsetof(TvarexWeiche, bSpM) == 84);
static_assert(offsetof(TvarexWeiche, bShM) == 85);
static_assert(offsetof(TvarexWeiche, Bereich) == 86);
static_assert(offsetof(TvarexWeiche, Weiche) == 90);
static_assert(offsetof(TvarexWeiche, Pad97) == 97);

static_assert(std::is_trivially_copyable_v<TvarexWeiche>);

inline constexpr int MaxWeichen = 256;

using TWeichenTab = MarkedArray<TvarexWeiche, 1, MaxWeichen>;
extern TWeichenTab WeichenTab; // turnouts 1..256; in use when Index is not 0
extern std::int16_t AnzWeichen;

} // namespace varex
