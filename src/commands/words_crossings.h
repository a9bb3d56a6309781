#pragma once
// The level-crossing command words of the panel: close ("UE,") and open ("UA,", released with
// "KF1"/"KF2") a crossing, its automatic lock on ("UAS,") and off ("UAE,"), both released, and
// permanent closing on ("UDE,") and off ("UDA,", released).
//
// Closing and opening are queued for the control thread, which runs the crossing's sequence;
// the other words change the crossing's record, its symbols and LEDs at once, and permanent
// closing also queues the barrier drive's output (`Wzu` closes, `Wauf` opens; turnout numbers)
// and carries the state to the members of the crossing's group (`Master` naming it).
//
// The designation is the text after the word and its comma, the crossing's area, "U" and name,
// as the crossing list liBahnUG holds it; the position in the list is the crossing's index.
// Every number a word uses (the crossing, `Wzu`/`Wauf` 1..256, the LEDs) is checked before the
// first change: a refused word leaves every record as it was.
//
// GUI thread, layout lock held by the command processor.
#include "commands/befehle.h"

#include <optional>
#include <string_view>

namespace varex {

// The crossing (index into BahnUGTab) a command names by the text after the word and its
// comma; none when the crossing list has no such entry or it lies outside the table.
std::optional<int> BahnUGAus(std::string_view text, std::string_view wort);

// "UE,": closing is queued while the crossing is open, closed or rising (`Sicher` 0, 4, 5);
// during the warning and lowering it is refused.
void AusfuehrenUE(TBefehl& befehl);
// "UA,": opening is queued for a crossing that is not open; an open one is "already there".
void PruefeUA(TBefehl& befehl);
void AusfuehrenUA(TBefehl& befehl);
// "UAS,": automatic lock on, LED `LedAuto` on; "UAE,": off. Already so: "already there".
void PruefeUAS(TBefehl& befehl);
void AusfuehrenUAS(TBefehl& befehl);
void PruefeUAE(TBefehl& befehl);
void AusfuehrenUAE(TBefehl& befehl);
// "UDE,": permanently closed, with the group's members; "UDA,": no longer, for a crossing that
// is ("already there" otherwise).
void AusfuehrenUDE(TBefehl& befehl);
void PruefeUDA(TBefehl& befehl);
void AusfuehrenUDA(TBefehl& befehl);

} // namespace varex
