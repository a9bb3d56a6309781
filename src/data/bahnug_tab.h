#pragma once
// The level-crossing table of the layout data: its record, laid out byte for byte as in the layout
// data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexBahnUG>);

extern GrowTable<TvarexBahnUG> BahnUGTab; // indexed from 0
extern std::int16_t AnzBahnUG;            // equals the length of BahnUGTab

} // namespace varex
