#pragma once
// The table of the button-pair commands of the layout data: its record, laid out byte for byte as
// in the layout data file (see data/layout_record.h), and the table itself. data/varexallg.h
// gathers all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexTastenBefehl>);

extern GrowTable<TvarexTastenBefehl> TastenBefehlTab; // indexed from 0; row 0: the column titles
extern std::int16_t AnzTastenBefehle;                 // equals the length of TastenBefehlTab

} // namespace varex
