#pragma once
// The train table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

#include <string_view>

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexZug> && std::is_standard_layout_v<TvarexZug>);

inline constexpr int MaxZuege = 400;

using TZugTab = MarkedArray<TvarexZug, 1, MaxZuege>;
extern TZugTab ZugTab; // trains 1..400; defined when Name is not empty

} // namespace varex
