#pragma once
// The element-wise route release "FAE," and "FHAE,": a set route is released by hand piece by
// piece. The first command designates the route's start block and chooses the route; the next
// releases the start block and its signal; then the route's turnouts, blocks and tracks are
// released one command at a time in the route's order; a block designated after the last
// element performs the final release (target block, target signal, line, route LEDs, flank
// protection) once nothing of the route is held or occupied any more. "FAE," serves routes
// that are not train routes (RS not 0), "FHAE," train routes (RS 0 or less).
//
// Designation: a two-character area (10 to 99), a kind letter ("B" block 1..455, "W" turnout,
// "G" plain track) and the element's name, right after the word and its comma.
//
// Every change is made in the records; stop aspects of released signals are queued for the
// control thread. A refused command leaves the records as they were; a final release is made
// whole or not at all.
//
// Qt-free; the procedures of befehle.h, run with the layout lock held.
#include "commands/befehle.h"

#include <cstdint>

namespace varex {

// The route being released (-1: none chosen).
inline std::int16_t FaeStrasse = -1;
// Progress through that route: -1 start block not yet released; 0 to 19 the index of the next
// route element; 21 every element passed, the final release is due.
inline std::int16_t FaeElement = -1;
// The route's flank-protection settings (bit k: setting k) whose counts were already lowered
// with their turnout, so that the final release lowers each flank setting once.
inline std::uint32_t FaeFlanken = 0;

// No route chosen: the main window's creation and the route releases "FA,", "FHA," and "BHA,".
void FaeZuruecksetzen();

// "FAE,": check and execution for routes that are not train routes.
void PruefeFAE(TBefehl& befehl);
void BefehlFAE(TBefehl& befehl);
// "FHAE,": check and execution for train routes.
void PruefeFHAE(TBefehl& befehl);
void BefehlFHAE(TBefehl& befehl);

} // namespace varex
