#pragma once
// The rows of the graphical timetable (their own file) of the layout data: its record, laid out
// byte for byte as in the layout data file (see data/layout_record.h), and the table itself.
// data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexBildfplZeile>);

extern GrowTable<TvarexBildfplZeile> BildfplZeilen; // indexed from 0
extern std::int16_t AnzBildfplZeilen;               // equals the length of BildfplZeilen

} // namespace varex
