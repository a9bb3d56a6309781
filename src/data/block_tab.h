#pragma once
// The block table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

struct TvarexBlock {
    std::int16_t Num; // block number, equals the slot
    // main block of this auxiliary or pseudo block, 0 none (the editor proposes 1 for a new
    // block above 200)
    std::int16_t HBlock;
    std::int16_t Tast; // push button of the block (its "#F," command row), 0 none
    std::int16_t BLed; // LED lit while the block is occupied
    std::int16_t FLed; // route LED of the block
    // speed correction forward, -5..5 steps of 10 percent of a train's range, added to the block
    // output speed
    std::int16_t vKorrV;
    std::int16_t vKorrR; // speed correction backward, -5..5
    std::int16_t GLen;   // usable track length, compared with the train length
    std::int16_t HPv;    // stop-point detector forward
    std::int16_t HPr;    // stop-point detector backward
    std::int16_t BPv;    // brake-point detector forward
    std::int16_t BPr;    // brake-point detector backward
    std::int16_t Zug;    // train standing in the block, 0 none
    // 1-based index of the block's symbol pair, 0 = block not in use
    std::int16_t Index;
    std::int16_t Lupe;  // detail view (1..8) showing the symbol
    std::int16_t Beru;  // area overview (1..5) showing the symbol
    std::int16_t Xpos;  // X of the detail-view symbol, pixels
    std::int16_t Ypos;  // Y of the detail-view symbol
    std::int16_t Len;   // length of the detail-view symbol
    std::int16_t XposB; // X of the overview symbol
    std::int16_t YposB; // Y of the overview symbol
    std::int16_t LenB;  // length of the overview symbol
    std::int16_t Typ;   // symbol shape 0..3 (3 = vertical)
    // state bits: bit 0 occupied; route marks in the higher bits; selects the symbol colour
    std::int16_t Stat;
    // colour of the train number on the symbol: 1 red, 2 yellow, otherwise the text colour
    std::int16_t ZugStat;
    std::int16_t SigV; // signal at the forward end (signal index), -1 none
    std::int16_t SigR; // signal at the backward end, -1 none
    // route direction mark written by route setting: 1 forward (towards SigV), 2 backward
    // (towards SigR), 3 for an element block of a route and for a start or target block shared
    // with another route, 0 none
    std::int16_t RiSig;
    std::int16_t FstStart; // route set from this block (route index), -1 none
    std::int16_t FstZiel;  // route set into this block, -1 none
    std::int16_t AusFstV;  // route for automatic evasion forward, -1 none
    std::int16_t AusFstR;  // route for automatic evasion backward, -1 none
    std::int16_t SAwFstV;  // switch that enables AusFstV, 0 none
    std::int16_t SAwFstR;  // switch that enables AusFstR, 0 none
    // in a main block: train standing in one of its auxiliary blocks
    std::int16_t HBzug;
    // direction of the train in the block: 1 forward, 2 backward, 0 none
    std::int16_t ZugRi;
    std::int16_t ZugVor;  // train announced for the block
    std::int16_t HPvK;    // stop-point detector forward for short trains
    std::int16_t HPrK;    // stop-point detector backward for short trains
    std::int16_t BPvK;    // brake-point detector forward for short trains
    std::int16_t BPrK;    // brake-point detector backward for short trains
    std::int16_t FaFstV;  // automatic exit route forward, -1 none
    std::int16_t FaFstR;  // automatic exit route backward, -1 none
    std::int16_t SFaFstV; // switch that enables FaFstV, 0 none
    std::int16_t SFaFstR; // switch that enables FaFstR, 0 none
    std::int16_t FaPause; // delay in seconds before the automatic exit route
    std::int16_t AltBlk;  // alternative block, 0 none
    // speed limit forward, percent (below 100) of a train's range: above 0, a forward train
    // standing in this block takes Min + (Max - Min) × VmaxV div 100 as its target speed in
    // place of its own
    std::int16_t VmaxV;
    std::int16_t VmaxR;     // speed limit backward, as VmaxV for a train driving backward
    std::int16_t ZugParken; // train parked in the block
    std::int16_t Res100;    // reserved; only ClearLayoutData writes it
    PString<3> Bereich;     // area of the designation
    PString<6> Gleis;       // track name of the designation
    PString<6> ZugNr;       // train-number text shown on the symbol
    std::uint8_t KUvs;      // use the short-train detectors HPvK..BPrK for short trains
    std::uint8_t VsM;       // route mark shown as the symbol's left end piece
    std::uint8_t Invert;    // block direction inverted
    std::uint8_t ZFMvo;     // route mark forward (right end lamp of the symbol)
    std::uint8_t ZFMru;     // route mark backward (left end lamp)
    // reserved; cleared by the basic position and the panel's block clearing
    std::uint8_t Res125;
    std::uint8_t Res126; // reserved, as Res125
    std::uint8_t Simple; // draw the symbol in its simple form
    // no train number on this block; the editor forces it to 1 for Typ 3
    std::uint8_t NoZNr;
    // request the automatic exit route only when its target is free
    std::uint8_t ZielFrei;
    std::uint8_t FaErledigt; // the automatic exit for the current occupation is done
    // trains may be parked in this block (the panel's parking command)
    std::uint8_t ZPark;
    std::uint8_t Res132; // reserved; only ClearLayoutData writes it
    std::uint8_t Pad133;
};
static_assert(sizeof(TvarexBlock) == 134);
static_assert(offsetof(TvarexBlock, Num) == 0);
static_assert(offsetof(TvarexBlock, HBlock) == 2);
static_assert(offsetof(TvarexBlock, Tast) == 4);
static_assert(offsetof(TvarexBlock, BLed) == 6);
static_assert(offsetof(TvarexBlock, FLed) == 8);
static_assert(offsetof(TvarexBlock, vKorrV) == 10);
static_assert(offsetof(TvarexBlock, vKorrR) == 12);
static_assert(offsetof(TvarexBlock, GLen) == 14);
static_assert(offsetof(TvarexBlock, HPv) == 16);
static_assert(offsetof(TvarexBlock, HPr) == 18);
static_assert(offsetof(TvarexBlock, BPv) == 20);
static_assert(offsetof(TvarexBlock, BPr) == 22);
static_assert(offsetof(TvarexBlock, Zug) == 24);
static_assert(offsetof(TvarexBlock, Index) == 26);
static_assert(offsetof(TvarexBlock, Lupe) == 28);
static_assert(offsetof(TvarexBlock, Beru) == 30);
static_assert(offsetof(TvarexBlock, Xpos) == 32);
static_assert(offsetof(TvarexBlock, Ypos) == 34);
static_assert(offsetof(TvarexBlock, Len) == 36);
static_assert(offsetof(TvarexBlock, XposB) == 38);
static_assert(offsetof(TvarexBlock, YposB) == 40);
static_assert(offsetof(TvarexBlock, LenB) == 42);
static_assert(offsetof(TvarexBlock, Typ) == 44);
static_assert(offsetof(TvarexBlock, Stat) == 46);
static_assert(offsetof(TvarexBlock, ZugStat) == 48);
static_assert(offsetof(TvarexBlock, SigV) == 50);
static_assert(offsetof(TvarexBlock, SigR) == 52);
static_assert(offsetof(TvarexBlock, RiSig) == 54);
static_assert(offsetof(TvarexBlock, FstStart) == 56);
static_assert(offsetof(TvarexBlock, FstZiel) == 58);
static_assert(offsetof(TvarexBlock, AusFstV) == 60);
static_assert(offsetof(TvarexBlock, AusFstR) == 62);
static_assert(offsetof(TvarexBlock, SAwFstV) == 64);
static_assert(offsetof(TvarexBlock, SAwFstR) == 66);
static_assert(offsetof(TvarexBlock, HBzug) == 68);
static_assert(offsetof(TvarexBlock, ZugRi) == 70);
static_assert(offsetof(TvarexBlock, ZugVor) == 72);
static_assert(offsetof(TvarexBlock, HPvK) == 74);
static_assert(offsetof(TvarexBlock, HPrK) == 76);
static_assert(offsetof(TvarexBlock, BPvK) == 78);
static_assert(offsetof(TvarexBlock, BPrK) == 80);
static_assert(offsetof(TvarexBlock, FaFstV) == 82);
static_assert(offsetof(TvarexBlock, FaFstR) == 84);
static_assert(offsetof(TvarexBlock, SFaFstV) == 86);
static_assert(offsetof(TvarexBlock, SFaFstR) == 88);
static_assert(offsetof(TvarexBlock, FaPause) == 90);
static_assert(offsetof(TvarexBlock, AltBlk) == 92);
static_assert(offsetof(TvarexBlock, VmaxV) == 94);
static_assert(offsetof(TvarexBlock, VmaxR) == 96);
static_assert(offsetof(TvarexBlock, ZugParken) == 98);
static_assert(offsetof(TvarexBlock, Res100) == 100);
static_assert(offsetof(TvarexBlock, Bereich) == 102);
static_assert(offsetof(TvarexBlock, Gleis) == 106);
static_assert(offsetof(TvarexBlock, ZugNr) == 113);
static_assert(offsetof(TvarexBlock, KUvs) == 120);
static_assert(offsetof(TvarexBlock, VsM) == 121);
static_assert(offsetof(TvarexBlock, Invert) == 122);
static_assert(offsetof(TvarexBlock, ZFMvo) == 123);
static_assert(offsetof(TvarexBlock, ZFMru) == 124);
static_assert(offsetof(TvarexBlock, Res125) == 125);
static_assert(offsetof(TvarexBlock, Res126) == 126);
static_assert(offsetof(TvarexBlock, Simple) == 127);
static_assert(offsetof(TvarexBlock, NoZNr) == 128);
static_assert(offsetof(TvarexBlock, ZielFrei) == 129);
static_assert(offsetof(TvarexBlock, FaErledigt) == 130);
static_assert(offsetof(TvarexBlock, ZPark) == 131);
static_assert(offsetof(TvarexBlock, Res132) == 132);
static_assert(offsetof(TvarexBlock, Pad133) == 133);

// The block gives up the train that stood in it (the train leaves the layout or is placed
// elsewhere): no train, none announced, no direction, status 0, the track name as train number.
void BlockVerlassen(TvarexBlock& b);

static_assert(std::is_trivially_copyable_v<TvarexBlock> && std::is_standard_layout_v<TvarexBlock>);

inline constexpr int MaxBloecke = 600;
// The first storage-yard (paternoster) block.
inline constexpr int ErsterPaternosterBlock = 456;

using TBlockTab = MarkedArray<TvarexBlock, 1, MaxBloecke>;
extern TBlockTab BlockTab; // blocks 1..600; in use when Index is not 0
// blocks that have symbols, signed 16-bit; 0 = no layout loaded
extern std::int16_t AnzHGleise;

} // namespace varex
