#pragma once
// The train runs (their own file) of the layout data: its record, laid out byte for byte as in the
// layout data file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all
// tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexZLauf>);
static_assert(std::is_trivially_copyable_v<TvarexZNummerImage>);

extern GrowTable<TvarexZNummer> ZugLaeufe; // indexed from 0
extern std::int16_t AnzZugLaeufe;          // equals the length of ZugLaeufe

} // namespace varex
