#pragma once
// The desk's three-digit seven-segment display. Every segment is a single LED of the LED
// chains (`TvarexPult.S`: per digit the segments a, f, b, g, e, c, d and the point); a symbol
// lights the segments of its row and darkens the others. The LEDs reach the desk with the next
// output of the LED chains.
//
// Control thread (cab display, keypad) and GUI thread (the cab's regulator display), each with
// the layout lock held.
namespace varex {

// Symbols besides the digits 0 .. 9.
inline constexpr int kSegmentBlank = 10;
inline constexpr int kSegmentA = 11;  // "A" with point
inline constexpr int kSegmentB = 12;  // "b" with point
inline constexpr int kSegmentC = 13;  // "c" with point
inline constexpr int kSegmentS = 14;  // "S" with point
inline constexpr int kSegmentH2 = 15; // "h" with point
inline constexpr int kSegmentH3 = 16; // "H" with point
inline constexpr int kSegmentU = 17;  // "u" with point
inline constexpr int kSegmentO = 18;  // "O" with point

// Whether segment s (1 .. 8 in the order of `TvarexPult.S`) of symbol `Symbol` is lit; a
// symbol outside 0 .. 18 is blank.
bool SegmentLit(int Symbol, int s);

// Shows symbol `Symbol` on digit `Stelle` (1 .. 3, RangeError outside): every segment LED of
// the digit on or off by the symbol's row; LED numbers of 0 or less are left alone.
void ShowSegmentSymbol(int Stelle, int Symbol);

} // namespace varex
