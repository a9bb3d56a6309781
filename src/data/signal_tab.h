#pragma once
// The signal table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexSignal>);

extern GrowTable<TvarexSignal> SignalTab; // indexed from 0
extern std::int16_t AnzSignale;           // equals the length of SignalTab
// Signals in automatic (SB) operation, counted by a load without the run state.
extern std::int16_t SBZaehler;

} // namespace varex
