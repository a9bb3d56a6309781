#pragma once
// The desk record (a single record) of the layout data: its record, laid out byte for byte as in
// the layout data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers
// all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexPult> && std::is_standard_layout_v<TvarexPult>);

extern TvarexPult Stellpult;

} // namespace varex
