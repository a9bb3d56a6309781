#pragma once
// The panel's LED commands, which the control thread also runs, in this order, at the start of
// its loop: "&Led aus" (every LED image dark and the three chains cleared at once) and
// "Led Re&fresh" (the LED images lit again from the element states and written out).
//
// An LED number that addresses no LED (an LED part 0 or 801 .. 999 of a chain, which SetLed
// refuses) is skipped, so that one bad number in a layout neither keeps the other LEDs dark
// nor stops a reset half-way.
namespace varex {

class TvarexHard;

// Switches an LED in the output image; a number that addresses no LED is skipped.
void SetValidLed(int nummer, bool ein);

// "&Led aus": the LED images of all three chains (LEDs 1 to 800 each) are set to 0, then the
// chains are cleared (ClearLeds).
void LedsAus(TvarexHard& hard);

// "Led Re&fresh", in this order: the aspect LEDs of every signal of Typ below 6 (with its lock
// LED when it is locked and its SB LED when SB operation is on), the desk's general-stop LED
// and its first speed-step LED, its "Ein" or "Aus" LED by the desk switch STEin, the LED of
// every defined switch that is on, the direction LEDs of the single-track lines 1 to 16 up to
// the first line not in use; then the chains are written out (WriteLeds). Takes the layout
// lock while it reads the tables, not while it writes the chains.
void LedsRefresh(TvarexHard& hard);

} // namespace varex
