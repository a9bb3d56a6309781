#pragma once
// What every layout table header shares. Each element kind has its own header
// (data/block_tab.h, data/signal_tab.h, ...) with its record, its capacity and its global table;
// a file includes the headers of the tables it uses, so that a change of one record rebuilds
// only the files that use it. data/varexallg.h gathers them all.
//
// Every record is a plain struct laid out byte for byte as in the layout data file
// (little-endian, natural alignment, explicit pad members named after their offset); the
// static_asserts pin the size and every offset, and every record is trivially copyable, copied
// to and from the file as its byte image.
//
// Numbering: fixed tables are indexed by the element number (the switch table from 0),
// growable tables from 0. References to blocks, detectors, turnouts, lines, trains,
// separation points and switches hold the number (0 = none); references to signals, routes,
// other elements, level crossings and tracks hold the table index (-1 = none); buttons and
// LEDs 0 = none. Arrays inside records carry their own index range and are range-checked.
// A growable table has a signed 16-bit count beside it that equals its length.
#include "platform/checked.h"
#include "platform/pstring.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace varex {

static_assert(std::endian::native == std::endian::little,
              "the records are the little-endian byte images of the layout data file");

// The version header of the layout data file and the operating-state file: a short string
// of capacity 22 holding these 22 characters (23 bytes in the file).
inline constexpr std::string_view BetriebsVersion = "Ver. 1.2 vom 14.09.15 ";
static_assert(BetriebsVersion.size() == 22);

// The views a record's Lupe and Beru may name: detail views 0..8, area overviews 0..5.
inline constexpr int kLupeLast = 8;
inline constexpr int kBeruLast = 5;

} // namespace varex
