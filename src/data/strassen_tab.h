#pragma once
// The route table of the layout data: its record, laid out byte for byte as in the layout data
// file (see data/layout_record.h), and the table itself. data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexStrasse> &&
              std::is_standard_layout_v<TvarexStrasse>);

extern GrowTable<TvarexStrasse> StrassenTab; // indexed from 0
extern std::int16_t AnzStrassen;             // equals the length of StrassenTab

} // namespace varex
