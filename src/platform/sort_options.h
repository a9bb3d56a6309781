#pragma once
// The three one-byte options of a sort of the column grids and the sort grids.
#include <cstdint>

namespace varex {

// Style 0 automatic, 1 alphabetic, 2 numeric, 3 date and time; Direction 1 descending;
// CaseSensitive not 0: upper and lower case differ.
struct TSortOptions {
    std::uint8_t Style = 0;
    std::uint8_t Direction = 0;
    std::uint8_t CaseSensitive = 0;
};

} // namespace varex
