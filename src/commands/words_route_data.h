#pragma once
// What the route command words read of a route and its elements: the designations they name,
// the route's element list and turnout settings, and the test that every number a route word
// may use lies in its table, made before the word changes anything, so that a refused word
// leaves every record as it was.
//
// Qt-free; called by the command procedures with the layout lock held.
#include "data/layout_tables.h"
#include "data/strassen_tab.h"
#include "engine/turnout_entry.h"

#include <optional>
#include <string>
#include <string_view>

namespace varex {

// The signal of a designation (area and name, as in column 0 of xSignal); -1 when none is
// named or the index found lies outside the signal table.
int SignalNamens(std::string_view bezeichnung);

// The number of a route's elements: those before the first negative Num (at most 20). An
// element numbered 0 is an element.
int FstElementAnzahl(const TvarexStrasse& route);

// The number of a route's turnout settings: those before the first setting shorter than two
// characters (at most 20).
int FstWeichenAnzahl(const TvarexStrasse& route);

// Turnout setting k of a route, read as the engine reads it. Call only after FstDatenGueltig.
TTurnoutEntry FstWeichenEintrag(const TvarexStrasse& route, int k);

// The signal of block n on the route's side: its forward signal for VR 1, else its backward.
int RichtungsSignal(int block, int vr);

// Whether a route's command sub-code (its VR) can be queued: 1 to 99.
bool VrQueuebar(int vr);

// Whether every number that the route words use of this route lies in its table: start and
// target block, the signals of those blocks and of the element blocks and their linked distant
// signals, the element numbers by kind (blocks 1..600, tracks, crossings), the turnout settings
// (readable, numbers up to 256), the single-track line, the target signal, the start signal and
// every LED the words switch (of the blocks, signals, turnouts and the route). A number meaning
// "none" (-1 for a signal, 0 for a line or an LED) passes.
bool FstDatenGueltig(const TvarexStrasse& route);

// Whether an LED number can be switched: 0 or less and chains above 3 are ignored by SetLed,
// every other number must name LED 1 to 800 of its chain.
bool LedGueltig(int led);

// The refresh of the symbols of element n of a table (its symbol row's refresh); an element
// without symbols has nothing to show and is passed over. A block, turnout or line number
// outside its table is a RangeError.
void Zeige(TLayoutTable table, int n);

// A designation of an element after a word and its comma: a two-character area (a number 10 to
// 99), a kind letter ("B", "W", "G", "U") and the element's name (UTF-8).
struct TElementZiel {
    std::string Bereich;
    char Art = '\0';
    std::string Name;
};
// The designation after the word and its comma; none when the area is no number 10 to 99.
std::optional<TElementZiel> ElementZielAus(std::string_view text, std::string_view wort);
// Block 1 .. bis by area and track name; 0 when none.
int BlockNamens(const TElementZiel& z, int bis);
// Turnout 1..256 by area and designation; 0 when none.
int WeicheNamens(const TElementZiel& z);
// Plain track by area and name; -1 when none.
int GleisNamens(const TElementZiel& z);
// Level crossing by area and name; -1 when none.
int BahnUGNamens(const TElementZiel& z);

} // namespace varex
