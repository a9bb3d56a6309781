#pragma once
// The place of the train list (a single record) of the layout data: its record, laid out byte for
// byte as in the layout data file (see data/layout_record.h), and the table itself.
// data/varexallg.h gathers all tables.
#include "data/layout_record.h"

namespace varex {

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

static_assert(std::is_trivially_copyable_v<TvarexZugSpeicher>);

extern TvarexZugSpeicher ZugSpeicherPos;

} // namespace varex
