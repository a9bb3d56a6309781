#pragma once
// The layout tables of the unit varexAllg: one global table per element kind, the two single
// records and the counts beside the growable tables. Every record is a plain struct laid out
// byte for byte as in the layout data file (little-endian, natural alignment, explicit pad
// members named after their offset); the static_asserts pin the size and every offset.
//
// Numbering: fixed tables are indexed by the element number (the switch table from 0),
// growable tables from 0. References to blocks, detectors, turnouts, lines, trains,
// separation points and switches hold the number (0 = none); references to signals, routes,
// other elements, level crossings and tracks hold the table index (-1 = none); buttons and
// LEDs 0 = none. Arrays inside records carry their own index range and are range-checked.
#include "platform/checked.h"
#include "platform/pstring.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace varex {

static_assert(std::endian::native == std::endian::little,
              "the records are the little-endian byte images of the layout data file");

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

struct TvarexZug {
    std::int16_t Num; // train number, equals the slot
    PString<16> Name; // train name; a train is defined when it is not empty
    // current train-number text (key of its train run and timetable; copied onto the block it
    // stands in)
    PString<6> NrFpl;
    // saved train-number text; the editor sets it equal to NrFpl when it stores the train
    PString<6> NrFplAlt;
    std::uint8_t Pad33;
    // acceleration of the ramp: the actual speed rises by the target speed div (A × (100 div
    // FahrIntervall)) per drive stage; set by the keypad's "#A"
    std::int16_t A;
    std::int16_t B;      // deceleration of the ramp, as A; "#B"
    std::int16_t C;      // braking to a stop; "#C"
    std::int16_t Sch;    // creep speed in percent of the range; "#S"
    std::int16_t Hp2;    // speed for aspect Hp2, percent of the range; "#H2"
    std::int16_t Hp3;    // speed for aspect Hp3 ("#H3")
    std::int16_t Min;    // lowest speed (x10)
    std::int16_t Max;    // highest speed (x10)
    std::uint8_t InAkt;  // train inactive (not driven)
    std::uint8_t bHalt;  // train held
    std::uint8_t bStop;  // stop point reached
    std::uint8_t bBrems; // brake point reached
    std::uint8_t bRng;   // shunting mode
    std::uint8_t bKU;    // short train
    std::uint8_t bHp2;   // drive at the Hp2 speed
    std::uint8_t bHp3;   // drive at the Hp3 speed
    std::uint8_t bRiWe;  // direction change in progress
    std::uint8_t bNoth;  // single-train emergency stop
    std::uint8_t bFpl;   // train runs by the graphical timetable
    std::uint8_t bRoute; // train follows its train run
    std::uint8_t bFstH;  // keep the routes behind the train
    std::uint8_t Res63;  // reserved; nothing writes or reads it
    std::uint8_t Res64;  // reserved; only the reset on loading writes it
    std::uint8_t Pad65;
    std::int16_t Ort;    // block where the train stands, 0 = not on the layout
    std::int16_t Vsoll;  // target speed (x10)
    std::int16_t VSollK; // target speed after correction (x10)
    std::int16_t Vist;   // actual speed (x10)
    std::int16_t VsollR; // target speed saved while shunting (x10)
    std::int16_t RiSoll; // target direction: 1 forward, 2 backward
    std::int16_t RiIst;  // actual direction
    std::int16_t BremsV; // brake-point detector ahead, forward
    std::int16_t HaltV;  // stop-point detector ahead, forward
    std::int16_t BremsR; // brake-point detector ahead, backward
    std::int16_t HaltR;  // stop-point detector ahead, backward
    // stop block forward: the target block when it lacks the brake-point or the stop-point
    // detector of that direction, so that the train stops by the block's occupancy; 0 when both
    // detectors exist and for a pseudo block
    std::int16_t HaltBV;
    std::int16_t HaltBR; // stop block backward, as HaltBV
    // countdown of a direction change in drive stages: lowered by 1 per drive stage while the
    // train stands with bRiWe set; below 1 the change completes
    std::int16_t TimerR;
    // hold countdown in milliseconds: lowered by the drive stage by the elapsed drive interval
    // while bHalt is set, the train being held while it is above 0; loaded by the route setting
    // from FaPause, cleared when a route is cancelled
    std::int16_t TimerV;
    std::int16_t Pos; // current step in the train run or timetable
    // route requested by the current train-run or timetable step, -1 none
    std::int16_t LaufFst;
    std::int16_t Len;    // train length, compared with the target block's GLen
    std::int16_t SB1sig; // signal of preferred track 1, -1 none
    std::int16_t SB1str; // route to preferred track 1, -1 none
    std::int16_t SB2sig; // signal of preferred track 2, -1 none
    std::int16_t SB2str; // route to preferred track 2, -1 none
    std::int16_t Res110; // reserved; only the reset on loading writes it
    std::int16_t Res112; // reserved, as Res110
    // route queue of the train, entries 1..5, -1 empty; entry 1 is the current route
    CheckedArray<std::int16_t, 1, 5> Str;
    // blocks of the train, entries 1..20; entry 1 is the block it stands in or heads for; 0 ends
    // the list, -1 marks a point where the train changes direction, -2 such a point already
    // passed
    CheckedArray<std::int16_t, 1, 20> Block;
    CheckedArray<std::int16_t, 1, 20> Korr; // speed corrections, parallel to Block
    std::int32_t VRk;                       // speed correction in percent of the range Max - Min
    std::int32_t Betr;                      // operating time in seconds
};
static_assert(sizeof(TvarexZug) == 212);
static_assert(offsetof(TvarexZug, Num) == 0);
static_assert(offsetof(TvarexZug, Name) == 2);
static_assert(offsetof(TvarexZug, NrFpl) == 19);
static_assert(offsetof(TvarexZug, NrFplAlt) == 26);
static_assert(offsetof(TvarexZug, Pad33) == 33);
static_assert(offsetof(TvarexZug, A) == 34);
static_assert(offsetof(TvarexZug, B) == 36);
static_assert(offsetof(TvarexZug, C) == 38);
static_assert(offsetof(TvarexZug, Sch) == 40);
static_assert(offsetof(TvarexZug, Hp2) == 42);
static_assert(offsetof(TvarexZug, Hp3) == 44);
static_assert(offsetof(TvarexZug, Min) == 46);
static_assert(offsetof(TvarexZug, Max) == 48);
static_assert(offsetof(TvarexZug, InAkt) == 50);
static_assert(offsetof(TvarexZug, bHalt) == 51);
static_assert(offsetof(TvarexZug, bStop) == 52);
static_assert(offsetof(TvarexZug, bBrems) == 53);
static_assert(offsetof(TvarexZug, bRng) == 54);
static_assert(offsetof(TvarexZug, bKU) == 55);
static_assert(offsetof(TvarexZug, bHp2) == 56);
static_assert(offsetof(TvarexZug, bHp3) == 57);
static_assert(offsetof(TvarexZug, bRiWe) == 58);
static_assert(offsetof(TvarexZug, bNoth) == 59);
static_assert(offsetof(TvarexZug, bFpl) == 60);
static_assert(offsetof(TvarexZug, bRoute) == 61);
static_assert(offsetof(TvarexZug, bFstH) == 62);
static_assert(offsetof(TvarexZug, Res63) == 63);
static_assert(offsetof(TvarexZug, Res64) == 64);
static_assert(offsetof(TvarexZug, Pad65) == 65);
static_assert(offsetof(TvarexZug, Ort) == 66);
static_assert(offsetof(TvarexZug, Vsoll) == 68);
static_assert(offsetof(TvarexZug, VSollK) == 70);
static_assert(offsetof(TvarexZug, Vist) == 72);
static_assert(offsetof(TvarexZug, VsollR) == 74);
static_assert(offsetof(TvarexZug, RiSoll) == 76);
static_assert(offsetof(TvarexZug, RiIst) == 78);
static_assert(offsetof(TvarexZug, BremsV) == 80);
static_assert(offsetof(TvarexZug, HaltV) == 82);
static_assert(offsetof(TvarexZug, BremsR) == 84);
static_assert(offsetof(TvarexZug, HaltR) == 86);
static_assert(offsetof(TvarexZug, HaltBV) == 88);
static_assert(offsetof(TvarexZug, HaltBR) == 90);
static_assert(offsetof(TvarexZug, TimerR) == 92);
static_assert(offsetof(TvarexZug, TimerV) == 94);
static_assert(offsetof(TvarexZug, Pos) == 96);
static_assert(offsetof(TvarexZug, LaufFst) == 98);
static_assert(offsetof(TvarexZug, Len) == 100);
static_assert(offsetof(TvarexZug, SB1sig) == 102);
static_assert(offsetof(TvarexZug, SB1str) == 104);
static_assert(offsetof(TvarexZug, SB2sig) == 106);
static_assert(offsetof(TvarexZug, SB2str) == 108);
static_assert(offsetof(TvarexZug, Res110) == 110);
static_assert(offsetof(TvarexZug, Res112) == 112);
static_assert(offsetof(TvarexZug, Str) == 114);
static_assert(offsetof(TvarexZug, Block) == 124);
static_assert(offsetof(TvarexZug, Korr) == 164);
static_assert(offsetof(TvarexZug, VRk) == 204);
static_assert(offsetof(TvarexZug, Betr) == 208);

// A train-number text holds as many characters as TvarexZug.NrFpl (Windows-1252 bytes); a
// longer one is refused with kZugnummerZuLang by "ZN " and the block menus' train-number box.
inline constexpr std::size_t kZugnummerZeichen = decltype(TvarexZug::NrFpl)::capacity;
inline constexpr std::string_view kZugnummerZuLang = "Die Zugnummer hat höchstens 6 Zeichen.";
static_assert(kZugnummerZeichen == 6);
// Whether a train-number text (UTF-8) fits the record.
bool ZugnummerPasst(std::string_view utf8);

struct TvarexZLauf {
    // step code: "Bhf", "Bh2", "Fst", "FsU", "Fs2", "FsA", "ZN", "ZB", "RfA", "RfE", "EK", "End"
    PString<3> Typ;
    PString<18> Bezeichnung; // text; for "ZN" and "ZB" the new train-number text
    std::uint8_t Pad23;
    // number: route index of the route steps, second block of "Bh2", output of "EK", station
    // code in the timetable
    std::int16_t Code;
    PString<6> Gleis; // track text; for "FsU" the alternative route
    std::uint8_t Pad33;
    std::int16_t Block; // block where the step acts
    PString<1> Ri;      // direction: "R" backward, anything else forward
    std::int16_t Tempo; // speed step 0..15
    // time of day of a timetable departure, as hours and minutes joined by a colon
    PString<5> Zeit;
    std::int16_t Halt; // wait in minutes
    // countdown of the wait in seconds, kept by the interpreter; not stored in the train-run
    // file
    std::int16_t HaltRest;
    PString<3> Fpl; // timetable text
};
static_assert(sizeof(TvarexZLauf) == 54);
static_assert(offsetof(TvarexZLauf, Typ) == 0);
static_assert(offsetof(TvarexZLauf, Bezeichnung) == 4);
static_assert(offsetof(TvarexZLauf, Pad23) == 23);
static_assert(offsetof(TvarexZLauf, Code) == 24);
static_assert(offsetof(TvarexZLauf, Gleis) == 26);
static_assert(offsetof(TvarexZLauf, Pad33) == 33);
static_assert(offsetof(TvarexZLauf, Block) == 34);
static_assert(offsetof(TvarexZLauf, Ri) == 36);
static_assert(offsetof(TvarexZLauf, Tempo) == 38);
static_assert(offsetof(TvarexZLauf, Zeit) == 40);
static_assert(offsetof(TvarexZLauf, Halt) == 46);
static_assert(offsetof(TvarexZLauf, HaltRest) == 48);
static_assert(offsetof(TvarexZLauf, Fpl) == 50);

struct TvarexZNummerImage {
    // train-run number (the train-number text of a train selects its run)
    std::int32_t Num;
    PString<3> Kz;    // train category
    PString<18> Von;  // from station
    PString<18> Nach; // to station
    PString<18> Name; // name
    PString<1> St;    // state letter; "F" marks a run driven by the timetable
    std::uint8_t Pad67;
    std::int16_t ZLaufAnzahl; // number of steps
    std::uint8_t Pad70;
    std::uint8_t Pad71;
    // file image of the step list reference; the steps live in TvarexZNummer.ZLauf
    std::uint32_t ZLaufRef;
};
static_assert(sizeof(TvarexZNummerImage) == 76);
static_assert(offsetof(TvarexZNummerImage, Num) == 0);
static_assert(offsetof(TvarexZNummerImage, Kz) == 4);
static_assert(offsetof(TvarexZNummerImage, Von) == 8);
static_assert(offsetof(TvarexZNummerImage, Nach) == 27);
static_assert(offsetof(TvarexZNummerImage, Name) == 46);
static_assert(offsetof(TvarexZNummerImage, St) == 65);
static_assert(offsetof(TvarexZNummerImage, Pad67) == 67);
static_assert(offsetof(TvarexZNummerImage, ZLaufAnzahl) == 68);
static_assert(offsetof(TvarexZNummerImage, Pad70) == 70);
static_assert(offsetof(TvarexZNummerImage, Pad71) == 71);
static_assert(offsetof(TvarexZNummerImage, ZLaufRef) == 72);

// One train run: the 76-byte record with its steps. ZLaufAnzahl equals the length of ZLauf.
struct TvarexZNummer : TvarexZNummerImage {
    GrowTable<TvarexZLauf> ZLauf; // the steps, in execution order, indexed from 0
};

struct TvarexBildfplZeile {
    PString<5> Gruppe; // group (grid column "Gruppe")
    // row kind (column "Typ": "Zeit", "Bhf", "Gleis", "Rand", "Titel", "Sekt")
    PString<5> Typ;
    PString<2> Code; // code (column "Code")
    std::uint8_t Pad15;
    // position (column "Position"); 10 when the cell is not a number
    std::int16_t Position;
    PString<50> Text; // text (column "Text")
    std::uint8_t Pad69;
};
static_assert(sizeof(TvarexBildfplZeile) == 70);
static_assert(offsetof(TvarexBildfplZeile, Gruppe) == 0);
static_assert(offsetof(TvarexBildfplZeile, Typ) == 6);
static_assert(offsetof(TvarexBildfplZeile, Code) == 12);
static_assert(offsetof(TvarexBildfplZeile, Pad15) == 15);
static_assert(offsetof(TvarexBildfplZeile, Position) == 16);
static_assert(offsetof(TvarexBildfplZeile, Text) == 18);
static_assert(offsetof(TvarexBildfplZeile, Pad69) == 69);

struct TvarexSignal {
    std::int16_t Index;  // own position in the table
    std::int16_t Block;  // block the signal protects
    std::int16_t Taster; // push button of the signal (route entry, group commands)
    std::int16_t LHp0;   // LED of the light-signal aspect Hp0
    std::int16_t LHp1;   // LED, aspect Hp1
    std::int16_t LHp2;   // LED, aspect Hp2
    std::int16_t Res12;  // reserved
    std::int16_t LSh0;   // LED, shunting aspect Sh0
    std::int16_t LSh1;   // LED, shunting aspect Sh1
    std::int16_t Res18;  // reserved
    std::int16_t LVrRO;  // LED of the distant-signal lamp right top
    std::int16_t LVrRU;  // distant-signal lamp right bottom
    std::int16_t LVrLO;  // distant-signal lamp left top
    std::int16_t LVrLU;  // distant-signal lamp left bottom
    std::int16_t PHp0;   // desk LED for Hp0
    std::int16_t PHp1;   // desk LED for Hp1
    std::int16_t PHp2;   // desk LED for Hp2
    std::int16_t PSh0;   // desk LED for Sh0
    std::int16_t PSh1;   // desk LED for Sh1
    std::int16_t PVr0;   // desk LED for the distant aspect Vr0
    std::int16_t PVr1;   // desk LED for Vr1
    // LED number shown only by the LED cross-reference and the signal list; the editor does not
    // store it
    std::int16_t PSpM;
    std::int16_t FHp0;     // signal coil output of the semaphore aspect Hp0
    std::int16_t FHp1;     // coil, Hp1
    std::int16_t FHp2;     // coil, Hp2
    std::int16_t FSh0;     // coil, Sh0
    std::int16_t FSh1;     // coil, Sh1
    std::int16_t FVr0;     // coil of the semaphore distant signal Vr0
    std::int16_t FVr1;     // coil, Vr1
    std::int16_t FVr2;     // coil, Vr2
    std::int16_t SBET;     // button: automatic (SB) operation on
    std::int16_t SBRT;     // button: SB operation off
    std::int16_t PAuto;    // desk LED: SB operation on
    std::int16_t PFuM;     // desk LED of the route-monitoring indicator
    std::int16_t PsSpM;    // desk LED: signal locked
    std::int16_t Lupe;     // detail view 1..8
    std::int16_t Beru;     // area overview 1..5
    std::int16_t PosX;     // detail-view X
    std::int16_t PosY;     // detail-view Y
    std::int16_t Len;      // mast length
    std::int16_t PosXB;    // overview X
    std::int16_t PosYB;    // overview Y
    std::int16_t LenB;     // overview length
    std::int16_t PosGl;    // placement variant 0..7
    std::int16_t Typ;      // signal type 0..9
    std::int16_t Status;   // status bits of the symbol colour
    std::int16_t Wert;     // main aspect shown
    std::int16_t WertV;    // distant aspect shown
    std::int16_t Farbe;    // colour selector 0, 1 or 2 of the symbol
    std::int16_t Auto;     // SB state: 2 on, otherwise off
    std::int16_t Zs1M;     // substitute signal Zs1 state
    std::int16_t Zs7M;     // substitute signal Zs7 state
    std::int16_t FstZiel;  // route set into this signal, -1 none
    std::int16_t FstStart; // route set from this signal, -1 none
    std::int16_t FstAuto;  // route set automatically by the trigger below, -1 none
    std::int16_t FstAuB;   // trigger block of the automatic route
    std::int16_t FstAuHB;  // trigger auxiliary block
    std::int16_t FstAuM;   // trigger detector
    std::int16_t VLink;    // linked distant signal (signal index), -1 none
    CheckedArray<std::uint8_t, 0, 5> Res118; // reserved
    PString<3> Bereich;                      // area of the designation
    PString<6> Bez;                          // signal name of the designation
    std::uint8_t FuM;                        // route-monitoring lamp on (blink phase)
    std::uint8_t FuMb;                       // route-monitoring lamp blinks
    std::uint8_t SpM;                        // signal locked; a locked start signal refuses routes
    std::uint8_t VsHp;                       // distant signal coupled with the main signal
    std::uint8_t Marke;                      // marked during route entry
};
static_assert(sizeof(TvarexSignal) == 140);
static_assert(offsetof(TvarexSignal, Index) == 0);
static_assert(offsetof(TvarexSignal, Block) == 2);
static_assert(offsetof(TvarexSignal, Taster) == 4);
static_assert(offsetof(TvarexSignal, LHp0) == 6);
static_assert(offsetof(TvarexSignal, LHp1) == 8);
static_assert(offsetof(TvarexSignal, LHp2) == 10);
static_assert(offsetof(TvarexSignal, Res12) == 12);
static_assert(offsetof(TvarexSignal, LSh0) == 14);
static_assert(offsetof(TvarexSignal, LSh1) == 16);
static_assert(offsetof(TvarexSignal, Res18) == 18);
static_assert(offsetof(TvarexSignal, LVrRO) == 20);
static_assert(offsetof(TvarexSignal, LVrRU) == 22);
static_assert(offsetof(TvarexSignal, LVrLO) == 24);
static_assert(offsetof(TvarexSignal, LVrLU) == 26);
static_assert(offsetof(TvarexSignal, PHp0) == 28);
static_assert(offsetof(TvarexSignal, PHp1) == 30);
static_assert(offsetof(TvarexSignal, PHp2) == 32);
static_assert(offsetof(TvarexSignal, PSh0) == 34);
static_assert(offsetof(TvarexSignal, PSh1) == 36);
static_assert(offsetof(TvarexSignal, PVr0) == 38);
static_assert(offsetof(TvarexSignal, PVr1) == 40);
static_assert(offsetof(TvarexSignal, PSpM) == 42);
static_assert(offsetof(TvarexSignal, FHp0) == 44);
static_assert(offsetof(TvarexSignal, FHp1) == 46);
static_assert(offsetof(TvarexSignal, FHp2) == 48);
static_assert(offsetof(TvarexSignal, FSh0) == 50);
static_assert(offsetof(TvarexSignal, FSh1) == 52);
static_assert(offsetof(TvarexSignal, FVr0) == 54);
static_assert(offsetof(TvarexSignal, FVr1) == 56);
static_assert(offsetof(TvarexSignal, FVr2) == 58);
static_assert(offsetof(TvarexSignal, SBET) == 60);
static_assert(offsetof(TvarexSignal, SBRT) == 62);
static_assert(offsetof(TvarexSignal, PAuto) == 64);
static_assert(offsetof(TvarexSignal, PFuM) == 66);
static_assert(offsetof(TvarexSignal, PsSpM) == 68);
static_assert(offsetof(TvarexSignal, Lupe) == 70);
static_assert(offsetof(TvarexSignal, Beru) == 72);
static_assert(offsetof(TvarexSignal, PosX) == 74);
static_assert(offsetof(TvarexSignal, PosY) == 76);
static_assert(offsetof(TvarexSignal, Len) == 78);
static_assert(offsetof(TvarexSignal, PosXB) == 80);
static_assert(offsetof(TvarexSignal, PosYB) == 82);
static_assert(offsetof(TvarexSignal, LenB) == 84);
static_assert(offsetof(TvarexSignal, PosGl) == 86);
static_assert(offsetof(TvarexSignal, Typ) == 88);
static_assert(offsetof(TvarexSignal, Status) == 90);
static_assert(offsetof(TvarexSignal, Wert) == 92);
static_assert(offsetof(TvarexSignal, WertV) == 94);
static_assert(offsetof(TvarexSignal, Farbe) == 96);
static_assert(offsetof(TvarexSignal, Auto) == 98);
static_assert(offsetof(TvarexSignal, Zs1M) == 100);
static_assert(offsetof(TvarexSignal, Zs7M) == 102);
static_assert(offsetof(TvarexSignal, FstZiel) == 104);
static_assert(offsetof(TvarexSignal, FstStart) == 106);
static_assert(offsetof(TvarexSignal, FstAuto) == 108);
static_assert(offsetof(TvarexSignal, FstAuB) == 110);
static_assert(offsetof(TvarexSignal, FstAuHB) == 112);
static_assert(offsetof(TvarexSignal, FstAuM) == 114);
static_assert(offsetof(TvarexSignal, VLink) == 116);
static_assert(offsetof(TvarexSignal, Res118) == 118);
static_assert(offsetof(TvarexSignal, Bereich) == 124);
static_assert(offsetof(TvarexSignal, Bez) == 128);
static_assert(offsetof(TvarexSignal, FuM) == 135);
static_assert(offsetof(TvarexSignal, FuMb) == 136);
static_assert(offsetof(TvarexSignal, SpM) == 137);
static_assert(offsetof(TvarexSignal, VsHp) == 138);
static_assert(offsetof(TvarexSignal, Marke) == 139);

struct TvarexFstElement {
    // element number (block number, or the index of a track or level crossing); negative ends
    // the list; the editor stores -1 for a cell that is not a number
    std::int16_t Num;
    // kind letter: "B" block, "H" auxiliary block, "P" storage-yard block, "G" track, "U" level
    // crossing
    PString<1> Typ;
    // passage state: 0 the train has not come yet, 1 occupied by the route's train, 2 passed;
    // the editor stores 0 for a cell that is not a number; a load keeps it
    std::int16_t Bes;
};
static_assert(sizeof(TvarexFstElement) == 6);
static_assert(offsetof(TvarexFstElement, Num) == 0);
static_assert(offsetof(TvarexFstElement, Typ) == 2);
static_assert(offsetof(TvarexFstElement, Bes) == 4);

struct TvarexStrasse {
    // route name: start signal designation, "-" (train route) or "." (shunting route), target
    // signal designation
    PString<18> Kennung;
    std::uint8_t Pad19;
    std::int16_t Num;  // own position in the table, set on creation
    std::int16_t Von;  // start block
    std::int16_t Nach; // target block
    std::int16_t Hp;   // aspect the route shows (2 = Hp2)
    // direction: 1 forward, 2 backward; the sub-code of its set command; 0 = never queued
    std::int16_t VR;
    std::int16_t RS;      // class: 0 train route, 1 shunting route, 2 with early release
    std::int16_t Tast1;   // first button of the pair that sets the route
    std::int16_t Tast2;   // second button
    std::int16_t Bfrei1;  // detector that must be free
    std::int16_t Bfrei2;  // second detector that must be free
    std::int16_t BMv;     // occupancy detector forward
    std::int16_t BMr;     // occupancy detector backward
    std::int16_t Zug;     // train that owns the set route
    std::int16_t Strecke; // single-track line used, 0 none
    std::int16_t Trenn;   // separation point 1..30, 0 none
    std::int16_t RiWe;    // block where the direction changes, 0 none
    std::int16_t ZielS;   // target signal (signal index), -1 none
    std::int16_t StartS;  // start signal, -1 none
    std::int16_t AnBU;    // level crossing announced when the route is set, -1 none
    std::int16_t VrStart; // distant signal at the start, -1 none
    std::int16_t VrZw;    // intermediate distant signal, -1 none
    std::int16_t VrZiel;  // distant signal at the target, -1 none
    std::int16_t Res64;   // reserved
    std::int16_t Res66;   // reserved
    // elements passed, entries 0..19; the first entry with a negative Num ends the list
    CheckedArray<TvarexFstElement, 0, 19> Elemente;
    // turnout settings, entries 0..19: a turnout number followed by its position letter,
    // optionally followed by one digit 1..9; upper-case "L" or "R" for a turnout on the path,
    // lower-case for flank protection; an empty entry ends the list
    CheckedArray<PString<5>, 0, 19> Weiche;
    CheckedArray<std::int16_t, 0, 19> Led; // LEDs lit while the route is set, 0 = none
    std::uint8_t Aktiv;                    // route is set
    std::uint8_t Pad349;
};
static_assert(sizeof(TvarexStrasse) == 350);
static_assert(offsetof(TvarexStrasse, Kennung) == 0);
static_assert(offsetof(TvarexStrasse, Pad19) == 19);
static_assert(offsetof(TvarexStrasse, Num) == 20);
static_assert(offsetof(TvarexStrasse, Von) == 22);
static_assert(offsetof(TvarexStrasse, Nach) == 24);
static_assert(offsetof(TvarexStrasse, Hp) == 26);
static_assert(offsetof(TvarexStrasse, VR) == 28);
static_assert(offsetof(TvarexStrasse, RS) == 30);
static_assert(offsetof(TvarexStrasse, Tast1) == 32);
static_assert(offsetof(TvarexStrasse, Tast2) == 34);
static_assert(offsetof(TvarexStrasse, Bfrei1) == 36);
static_assert(offsetof(TvarexStrasse, Bfrei2) == 38);
static_assert(offsetof(TvarexStrasse, BMv) == 40);
static_assert(offsetof(TvarexStrasse, BMr) == 42);
static_assert(offsetof(TvarexStrasse, Zug) == 44);
static_assert(offsetof(TvarexStrasse, Strecke) == 46);
static_assert(offsetof(TvarexStrasse, Trenn) == 48);
static_assert(offsetof(TvarexStrasse, RiWe) == 50);
static_assert(offsetof(TvarexStrasse, ZielS) == 52);
static_assert(offsetof(TvarexStrasse, StartS) == 54);
static_assert(offsetof(TvarexStrasse, AnBU) == 56);
static_assert(offsetof(TvarexStrasse, VrStart) == 58);
static_assert(offsetof(TvarexStrasse, VrZw) == 60);
static_assert(offsetof(TvarexStrasse, VrZiel) == 62);
static_assert(offsetof(TvarexStrasse, Res64) == 64);
static_assert(offsetof(TvarexStrasse, Res66) == 66);
static_assert(offsetof(TvarexStrasse, Elemente) == 68);
static_assert(offsetof(TvarexStrasse, Weiche) == 188);
static_assert(offsetof(TvarexStrasse, Led) == 308);
static_assert(offsetof(TvarexStrasse, Aktiv) == 348);
static_assert(offsetof(TvarexStrasse, Pad349) == 349);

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

struct TvarexBahnUG {
    std::int16_t Block;      // block of the crossing
    std::int16_t Melder;     // detector of the crossing
    std::int16_t Taster;     // crossing button
    std::int16_t LedB;       // announcement LED
    std::int16_t LedUDE;     // LED: permanently closed
    std::int16_t LedFrei;    // LED: crossing open
    std::int16_t LedAuto;    // LED: automatic lock
    std::int16_t LedVors;    // LED: warning phase
    std::int16_t LedFHT;     // LED of the crossing-monitoring indicator
    std::int16_t LedErr;     // LED: fault
    std::int16_t Lauf;       // LED: barrier open
    std::int16_t Lzu;        // LED: barrier closed
    std::int16_t Wauf;       // turnout output that opens the barrier
    std::int16_t Wzu;        // turnout output that closes it
    std::int16_t Sauf;       // signal coil that opens
    std::int16_t Szu;        // signal coil that closes
    std::int16_t ABlock;     // approach block, forward
    std::int16_t AHBlock;    // approach auxiliary block, forward
    std::int16_t AMelder;    // approach detector, forward
    std::int16_t ZuBlock;    // closing block, forward
    std::int16_t ZuHBlock;   // closing auxiliary block, forward
    std::int16_t ZuMelder;   // closing detector, forward
    std::int16_t AufBlock;   // opening block, forward
    std::int16_t AufHBlock;  // opening auxiliary block, forward
    std::int16_t AufMelder;  // opening detector, forward
    std::int16_t ABlockR;    // approach block, backward
    std::int16_t AHBlockR;   // approach auxiliary block, backward
    std::int16_t AMelderR;   // approach detector, backward
    std::int16_t ZuBlockR;   // closing block, backward
    std::int16_t ZuHBlockR;  // closing auxiliary block, backward
    std::int16_t ZuMelderR;  // closing detector, backward
    std::int16_t AufBlockR;  // opening block, backward
    std::int16_t AufHBlockR; // opening auxiliary block, backward
    std::int16_t AufMelderR; // opening detector, backward
    std::int16_t Anr;        // a train is approaching
    std::int16_t Index;      // own position in the table
    std::int16_t Lupe;       // detail view
    std::int16_t Beru;       // area overview
    std::int16_t PosX;       // detail-view X
    std::int16_t PosY;       // detail-view Y
    std::int16_t Len;        // detail-view length
    std::int16_t LenM;       // detail-view road offset
    std::int16_t PosXB;      // overview X
    std::int16_t PosYB;      // overview Y
    std::int16_t LenB;       // overview length
    std::int16_t LenMB;      // overview road offset
    std::int16_t Status;     // status bits (route marks)
    // protection state: 0 open, 1 warning (2 its blink phase), 3 lowering, 4 closed, 5 rising or
    // held closed by its group (6 its blink phase)
    std::int16_t Sicher;
    // type, a combination of bits that selects the symbol's drawing
    std::int16_t Typ;
    // crossing group: the group's leader holds its own index, each member the leader's index, -1
    // = not in a group
    std::int16_t Master;
    std::int16_t Offen;    // minimum open time
    std::uint8_t Dauer;    // permanently closed
    std::uint8_t Auto;     // automatic lock
    std::uint8_t DauerBlk; // the permanent-closing LED blinks
    std::uint8_t VorsBlk;  // the warning LED blinks
    PString<3> Bereich;    // area of the designation
    PString<3> Bez;        // name of the designation
    PString<6> km;         // kilometre text shown on the overview
    std::uint8_t Pad121;
};
static_assert(sizeof(TvarexBahnUG) == 122);
static_assert(offsetof(TvarexBahnUG, Block) == 0);
static_assert(offsetof(TvarexBahnUG, Melder) == 2);
static_assert(offsetof(TvarexBahnUG, Taster) == 4);
static_assert(offsetof(TvarexBahnUG, LedB) == 6);
static_assert(offsetof(TvarexBahnUG, LedUDE) == 8);
static_assert(offsetof(TvarexBahnUG, LedFrei) == 10);
static_assert(offsetof(TvarexBahnUG, LedAuto) == 12);
static_assert(offsetof(TvarexBahnUG, LedVors) == 14);
static_assert(offsetof(TvarexBahnUG, LedFHT) == 16);
static_assert(offsetof(TvarexBahnUG, LedErr) == 18);
static_assert(offsetof(TvarexBahnUG, Lauf) == 20);
static_assert(offsetof(TvarexBahnUG, Lzu) == 22);
static_assert(offsetof(TvarexBahnUG, Wauf) == 24);
static_assert(offsetof(TvarexBahnUG, Wzu) == 26);
static_assert(offsetof(TvarexBahnUG, Sauf) == 28);
static_assert(offsetof(TvarexBahnUG, Szu) == 30);
static_assert(offsetof(TvarexBahnUG, ABlock) == 32);
static_assert(offsetof(TvarexBahnUG, AHBlock) == 34);
static_assert(offsetof(TvarexBahnUG, AMelder) == 36);
static_assert(offsetof(TvarexBahnUG, ZuBlock) == 38);
static_assert(offsetof(TvarexBahnUG, ZuHBlock) == 40);
static_assert(offsetof(TvarexBahnUG, ZuMelder) == 42);
static_assert(offsetof(TvarexBahnUG, AufBlock) == 44);
static_assert(offsetof(TvarexBahnUG, AufHBlock) == 46);
static_assert(offsetof(TvarexBahnUG, AufMelder) == 48);
static_assert(offsetof(TvarexBahnUG, ABlockR) == 50);
static_assert(offsetof(TvarexBahnUG, AHBlockR) == 52);
static_assert(offsetof(TvarexBahnUG, AMelderR) == 54);
static_assert(offsetof(TvarexBahnUG, ZuBlockR) == 56);
static_assert(offsetof(TvarexBahnUG, ZuHBlockR) == 58);
static_assert(offsetof(TvarexBahnUG, ZuMelderR) == 60);
static_assert(offsetof(TvarexBahnUG, AufBlockR) == 62);
static_assert(offsetof(TvarexBahnUG, AufHBlockR) == 64);
static_assert(offsetof(TvarexBahnUG, AufMelderR) == 66);
static_assert(offsetof(TvarexBahnUG, Anr) == 68);
static_assert(offsetof(TvarexBahnUG, Index) == 70);
static_assert(offsetof(TvarexBahnUG, Lupe) == 72);
static_assert(offsetof(TvarexBahnUG, Beru) == 74);
static_assert(offsetof(TvarexBahnUG, PosX) == 76);
static_assert(offsetof(TvarexBahnUG, PosY) == 78);
static_assert(offsetof(TvarexBahnUG, Len) == 80);
static_assert(offsetof(TvarexBahnUG, LenM) == 82);
static_assert(offsetof(TvarexBahnUG, PosXB) == 84);
static_assert(offsetof(TvarexBahnUG, PosYB) == 86);
static_assert(offsetof(TvarexBahnUG, LenB) == 88);
static_assert(offsetof(TvarexBahnUG, LenMB) == 90);
static_assert(offsetof(TvarexBahnUG, Status) == 92);
static_assert(offsetof(TvarexBahnUG, Sicher) == 94);
static_assert(offsetof(TvarexBahnUG, Typ) == 96);
static_assert(offsetof(TvarexBahnUG, Master) == 98);
static_assert(offsetof(TvarexBahnUG, Offen) == 100);
static_assert(offsetof(TvarexBahnUG, Dauer) == 102);
static_assert(offsetof(TvarexBahnUG, Auto) == 103);
static_assert(offsetof(TvarexBahnUG, DauerBlk) == 104);
static_assert(offsetof(TvarexBahnUG, VorsBlk) == 105);
static_assert(offsetof(TvarexBahnUG, Bereich) == 106);
static_assert(offsetof(TvarexBahnUG, Bez) == 110);
static_assert(offsetof(TvarexBahnUG, km) == 114);
static_assert(offsetof(TvarexBahnUG, Pad121) == 121);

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

struct TvarexTastenBefehl {
    // key: the two button numbers of the pair, each written with four decimal digits and leading
    // zeros, the first button first (eight characters, such as 00120045)
    PString<10> Taste;
    // the command text that the pair puts on the command line (a panel command word with its
    // designation, a route name, or a desk text beginning with "#")
    PString<25> Befehl;
};
static_assert(sizeof(TvarexTastenBefehl) == 37);
static_assert(offsetof(TvarexTastenBefehl, Taste) == 0);
static_assert(offsetof(TvarexTastenBefehl, Befehl) == 11);

struct TvarexSondertaste {
    PString<10> Bez; // name of the special
    std::uint8_t Pad11;
    std::int16_t Num; // button number; 0 when the editor cell does not hold a number
};
static_assert(sizeof(TvarexSondertaste) == 14);
static_assert(offsetof(TvarexSondertaste, Bez) == 0);
static_assert(offsetof(TvarexSondertaste, Pad11) == 11);
static_assert(offsetof(TvarexSondertaste, Num) == 12);

struct TvarexPult {
    std::int16_t DrehA;                  // rotary encoder input A (button number)
    std::int16_t DrehB;                  // rotary encoder input B
    std::int16_t DrehTast;               // push button of the encoder (speed step 0)
    std::int16_t Vplus;                  // key: speed up
    std::int16_t Vminus;                 // key: speed down
    std::int16_t Rv;                     // key: direction forward
    std::int16_t Rr;                     // key: direction backward
    CheckedArray<std::int16_t, 0, 15> V; // keys for speed steps 0..15
    CheckedArray<std::int16_t, 0, 15> L; // LEDs of the speed display, steps 0..15
    CheckedArray<std::int16_t, 0, 11>
        ZB; // keypad: keys 0..9, then "*" (entry 10), then "#" (entry 11)
    // LEDs of the seven-segment display: digits 1 to 3, per digit the segments in the order a,
    // f, b, g, e, c, d, decimal point
    CheckedArray<CheckedArray<std::int16_t, 1, 8>, 1, 3> S;
    std::int16_t GHalt;    // key: general stop
    std::int16_t LGHalt;   // LED: general stop
    std::int16_t EHalt;    // key: single-train stop
    std::int16_t LEHalt;   // LED: single-train stop
    std::int16_t Rangier;  // key: shunting
    std::int16_t LRangier; // LED: shunting
    std::int16_t LRv;      // LED: direction forward
    std::int16_t LRr;      // LED: direction backward
    std::int16_t Va;       // key a (keypad "#A")
    std::int16_t Vb;       // key b ("#B")
    std::int16_t Vc;       // key c ("#C")
    std::int16_t Vs;       // key s ("#S")
    std::int16_t Vmax;     // key o, highest speed ("#O")
    std::int16_t Vmin;     // key u, lowest speed ("#U")
    std::int16_t Vhp2;     // key hp2 ("#H2")
    std::int16_t Vhp3;     // key hp3 ("#H3")
    // key number for block free; the editor shows its field disabled, and only the button cross-
    // reference reads it
    std::int16_t Bfrei;
    std::int16_t KU;     // key: short train
    std::int16_t LKU;    // LED: short train
    std::int16_t Green;  // desk signal display: LED green
    std::int16_t Red1;   // LED red 1
    std::int16_t Red2;   // LED red 2
    std::int16_t White;  // LED white
    std::int16_t Yellow; // LED yellow
    std::int16_t Vyo;    // distant-signal display: LED yellow, upper
    std::int16_t Vgo;    // LED green, upper
    std::int16_t Vyu;    // LED yellow, lower
    std::int16_t Vgu;    // LED green, lower
    std::int16_t Ein;    // LED: desk on
    std::int16_t Aus;    // LED: desk off
    // key: switch the selected train's train-run flag, as a click on the panel's "Rte." label
    std::int16_t Rte;
    std::int16_t lRte; // LED of the selected train's train-run flag
    // key: switch the selected train's timetable flag, as a click on the panel's "Fpl." label
    std::int16_t Fpl;
    std::int16_t lFpl;   // LED of the selected train's timetable flag
    std::int16_t FstH;   // key: keep the routes of the selected train
    std::int16_t LFstH;  // its LED
    std::int16_t InAct;  // key: train inactive
    std::int16_t LInAct; // its LED
    // show signal aspects on the desk's signal LEDs (0/1); read by the control thread
    std::uint8_t SigAnz;
    std::uint8_t Pad227;
};
static_assert(sizeof(TvarexPult) == 228);
static_assert(offsetof(TvarexPult, DrehA) == 0);
static_assert(offsetof(TvarexPult, DrehB) == 2);
static_assert(offsetof(TvarexPult, DrehTast) == 4);
static_assert(offsetof(TvarexPult, Vplus) == 6);
static_assert(offsetof(TvarexPult, Vminus) == 8);
static_assert(offsetof(TvarexPult, Rv) == 10);
static_assert(offsetof(TvarexPult, Rr) == 12);
static_assert(offsetof(TvarexPult, V) == 14);
static_assert(offsetof(TvarexPult, L) == 46);
static_assert(offsetof(TvarexPult, ZB) == 78);
static_assert(offsetof(TvarexPult, S) == 102);
static_assert(offsetof(TvarexPult, GHalt) == 150);
static_assert(offsetof(TvarexPult, LGHalt) == 152);
static_assert(offsetof(TvarexPult, EHalt) == 154);
static_assert(offsetof(TvarexPult, LEHalt) == 156);
static_assert(offsetof(TvarexPult, Rangier) == 158);
static_assert(offsetof(TvarexPult, LRangier) == 160);
static_assert(offsetof(TvarexPult, LRv) == 162);
static_assert(offsetof(TvarexPult, LRr) == 164);
static_assert(offsetof(TvarexPult, Va) == 166);
static_assert(offsetof(TvarexPult, Vb) == 168);
static_assert(offsetof(TvarexPult, Vc) == 170);
static_assert(offsetof(TvarexPult, Vs) == 172);
static_assert(offsetof(TvarexPult, Vmax) == 174);
static_assert(offsetof(TvarexPult, Vmin) == 176);
static_assert(offsetof(TvarexPult, Vhp2) == 178);
static_assert(offsetof(TvarexPult, Vhp3) == 180);
static_assert(offsetof(TvarexPult, Bfrei) == 182);
static_assert(offsetof(TvarexPult, KU) == 184);
static_assert(offsetof(TvarexPult, LKU) == 186);
static_assert(offsetof(TvarexPult, Green) == 188);
static_assert(offsetof(TvarexPult, Red1) == 190);
static_assert(offsetof(TvarexPult, Red2) == 192);
static_assert(offsetof(TvarexPult, White) == 194);
static_assert(offsetof(TvarexPult, Yellow) == 196);
static_assert(offsetof(TvarexPult, Vyo) == 198);
static_assert(offsetof(TvarexPult, Vgo) == 200);
static_assert(offsetof(TvarexPult, Vyu) == 202);
static_assert(offsetof(TvarexPult, Vgu) == 204);
static_assert(offsetof(TvarexPult, Ein) == 206);
static_assert(offsetof(TvarexPult, Aus) == 208);
static_assert(offsetof(TvarexPult, Rte) == 210);
static_assert(offsetof(TvarexPult, lRte) == 212);
static_assert(offsetof(TvarexPult, Fpl) == 214);
static_assert(offsetof(TvarexPult, lFpl) == 216);
static_assert(offsetof(TvarexPult, FstH) == 218);
static_assert(offsetof(TvarexPult, LFstH) == 220);
static_assert(offsetof(TvarexPult, InAct) == 222);
static_assert(offsetof(TvarexPult, LInAct) == 224);
static_assert(offsetof(TvarexPult, SigAnz) == 226);
static_assert(offsetof(TvarexPult, Pad227) == 227);

struct TvarexZugSpeicher {
    std::int32_t Lupe; // detail view (0..8) that shows the list
    std::int32_t X;    // left edge, pixels
    std::int32_t Y;    // top edge, pixels
    std::int32_t H;    // height, pixels
};
static_assert(sizeof(TvarexZugSpeicher) == 16);
static_assert(offsetof(TvarexZugSpeicher, Lupe) == 0);
static_assert(offsetof(TvarexZugSpeicher, X) == 4);
static_assert(offsetof(TvarexZugSpeicher, Y) == 8);
static_assert(offsetof(TvarexZugSpeicher, H) == 12);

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

// Every record is copied to and from the file as its byte image.
static_assert(std::is_trivially_copyable_v<TvarexBlock> && std::is_standard_layout_v<TvarexBlock>);
static_assert(std::is_trivially_copyable_v<TvarexMelder>);
static_assert(std::is_trivially_copyable_v<TvarexWeiche>);
static_assert(std::is_trivially_copyable_v<TvarexStrecke>);
static_assert(std::is_trivially_copyable_v<TvarexZug> && std::is_standard_layout_v<TvarexZug>);
static_assert(std::is_trivially_copyable_v<TvarexZLauf>);
static_assert(std::is_trivially_copyable_v<TvarexZNummerImage>);
static_assert(std::is_trivially_copyable_v<TvarexBildfplZeile>);
static_assert(std::is_trivially_copyable_v<TvarexSignal>);
static_assert(std::is_trivially_copyable_v<TvarexStrasse> &&
              std::is_standard_layout_v<TvarexStrasse>);
static_assert(std::is_trivially_copyable_v<TvarexSonst>);
static_assert(std::is_trivially_copyable_v<TvarexBahnUG>);
static_assert(std::is_trivially_copyable_v<TvarexGleis>);
static_assert(std::is_trivially_copyable_v<TvarexTrenn>);
static_assert(std::is_trivially_copyable_v<TvarexTastenBefehl>);
static_assert(std::is_trivially_copyable_v<TvarexSondertaste>);
static_assert(std::is_trivially_copyable_v<TvarexPult> && std::is_standard_layout_v<TvarexPult>);
static_assert(std::is_trivially_copyable_v<TvarexZugSpeicher>);
static_assert(std::is_trivially_copyable_v<TvarexSchalter>);

// The version header of the layout data file and the operating-state file: a short string
// of capacity 22 holding these 22 characters (23 bytes in the file).
inline constexpr std::string_view BetriebsVersion = "Ver. 1.2 vom 14.09.15 ";
static_assert(BetriebsVersion.size() == 22);

// Capacities of the fixed tables.
inline constexpr int MaxBloecke = 600;
inline constexpr int MaxMelder = 512;
inline constexpr int MaxWeichen = 256;
inline constexpr int MaxStrecken = 16;
inline constexpr int MaxZuege = 400;
inline constexpr int MaxTrenn = 30;
inline constexpr int MaxSchalter = 2512;
// The first storage-yard (paternoster) block.
inline constexpr int ErsterPaternosterBlock = 456;
// The views a record's Lupe and Beru may name: detail views 0..8, area overviews 0..5.
inline constexpr int kLupeLast = 8;
inline constexpr int kBeruLast = 5;

// Fixed tables, indexed by the element number.
using TBlockTab = MarkedArray<TvarexBlock, 1, MaxBloecke>;
using TMelderTab = NotedArray<TvarexMelder, 1, MaxMelder>;
using TWeichenTab = MarkedArray<TvarexWeiche, 1, MaxWeichen>;
using TStreckenTab = NotedArray<TvarexStrecke, 1, MaxStrecken>;
using TZugTab = MarkedArray<TvarexZug, 1, MaxZuege>;
using TTrennTab = NotedArray<TvarexTrenn, 1, MaxTrenn>;
using TSchalterTab = NotedArray<TvarexSchalter, 0, MaxSchalter>;

extern TBlockTab BlockTab;       // blocks 1..600; in use when Index is not 0
extern TMelderTab MelderTab;     // detectors 1..512, all always exist
extern TWeichenTab WeichenTab;   // turnouts 1..256; in use when Index is not 0
extern TStreckenTab StreckenTab; // single-track lines 1..16; in use when Index is not 0
extern TZugTab ZugTab;           // trains 1..400; defined when Name is not empty
extern TTrennTab TrennTab;       // separation points 1..30; in use: 1..AnzTrenn
extern TSchalterTab SchalterTab; // switches 0..2512; defined when InUse is 1

// Growable tables, indexed from 0; the count beside each equals its length.
extern GrowTable<TvarexSignal> SignalTab;
extern GrowTable<TvarexStrasse> StrassenTab;
extern GrowTable<TvarexSonst> SonstTab;
extern GrowTable<TvarexBahnUG> BahnUGTab;
extern GrowTable<TvarexGleis> GleisTab;
extern GrowTable<TvarexTastenBefehl> TastenBefehlTab; // row 0: the column titles
extern GrowTable<TvarexSondertaste> SondertastenTab;  // row 0: header row "0", 0
extern GrowTable<TvarexZNummer> ZugLaeufe;            // train runs (own file)
extern GrowTable<TvarexBildfplZeile> BildfplZeilen;   // graphical timetable rows (own file)

// The single records.
extern TvarexPult Stellpult;
extern TvarexZugSpeicher ZugSpeicherPos;

// Counts, signed 16-bit.
extern std::int16_t AnzHGleise; // blocks that have symbols; 0 = no layout loaded
extern std::int16_t AnzWeichen;
extern std::int16_t AnzStrecken;
extern std::int16_t AnzSignale;
extern std::int16_t AnzStrassen;
extern std::int16_t AnzSonstige;
extern std::int16_t AnzBahnUG;
extern std::int16_t AnzGleise;
extern std::int16_t AnzTrenn; // separation points in use, slots 1..AnzTrenn
extern std::int16_t AnzTastenBefehle;
extern std::int16_t AnzSondertasten;
extern std::int16_t AnzZugLaeufe;
extern std::int16_t AnzBildfplZeilen;

// Signals in automatic (SB) operation, counted by a load without the run state.
extern std::int16_t SBZaehler;

} // namespace varex
