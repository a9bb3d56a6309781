#pragma once
// The turnout command words of the panel: "WU," throws a turnout, "WHU," throws it as an
// auxiliary operation although a route holds it (released with "KF1"/"KF2" and counted),
// "WUS," locks it against throwing and "WUE," unlocks it (released with "KF1"/"KF2").
//
// Throwing changes the record at once (the position `Links` is inverted and the turnout counts
// as lying) and queues the coil command for the control thread; locking changes the record,
// the detail symbol and the lock LED `WSpM`.
//
// A turnout is available when its detail symbol is placed (`PosX` above 0) and the operator
// has not locked it (`bSpM` clear). Every number a word uses (the turnout, its lock LED) is
// checked before the first change: a refused word leaves every record as it was.
//
// GUI thread, layout lock held by the command processor.
#include "commands/befehle.h"

#include <optional>
#include <string_view>

namespace varex {

// The turnout a command names. Its designation follows the word and its comma: an area of two
// characters, "W" and a name. The name is the text after the first "W" behind the comma, the
// area the two characters in front of that "W". A name that is a whole number is the turnout's
// number itself (1..256, whatever the area); any other name is looked up as the first turnout
// of 1..256 with that area and name. None when the text names no turnout of the layout (a
// number outside 1..256 or of a turnout not in use, `Index` 0, included).
std::optional<int> WeicheAus(std::string_view text, std::string_view wort);

// "WU,": an available turnout that no route holds is thrown.
void AusfuehrenWU(TBefehl& befehl);
// "WHU,": an available turnout is thrown although a route holds it, but only while it may be
// thrown at all (`TurnoutSwitchable`: not held by two routes or more); otherwise the record
// would show a position that no coil command follows.
void PruefeWHU(TBefehl& befehl);
void AusfuehrenWHU(TBefehl& befehl);
// "WUS,": an available turnout is locked (a locked one is refused, not "already there").
void AusfuehrenWUS(TBefehl& befehl);
// "WUE,": a placed turnout is unlocked; one that is not locked is "already there".
void PruefeWUE(TBefehl& befehl);
void AusfuehrenWUE(TBefehl& befehl);

} // namespace varex
