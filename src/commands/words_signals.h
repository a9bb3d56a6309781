#pragma once
// The signal command words of the panel: the stop command "HAGT,", locking ("SS,", "BS,") and
// unlocking ("SE,", "BE,", released with "KF1"/"KF2") a signal, automatic signal operation on
// ("SBE,", released) and off ("SBA,"), the substitute signals Zs1 ("EE1,") and Zs7 ("EE2,"),
// and the light of the signals of type 8 ("LSE", "LSA").
//
// They change the signal's record, its symbols and its desk LEDs; "HAGT," also queues the stop
// aspects for the control thread. The designation is the text after the word and its comma,
// the signal's area followed by its name, looked up in the signal list xSignal.
//
// Every number a word uses (the signal, its linked distant signal `VLink`, the route
// `FstStart` and that route's distant signal, the desk LEDs) is checked before the first
// change: a refused word leaves every record as it was.
//
// GUI thread, layout lock held by the command processor.
#include "commands/befehle.h"

#include <optional>
#include <string_view>

namespace varex {

// The signal (index into SignalTab) a command names by the text after the word and its comma;
// none when the signal list has no such name or its index lies outside the table.
std::optional<int> SignalAus(std::string_view text, std::string_view wort);

// "HAGT,": the signal shows stop (`Wert` 0, a shown Zs1 or Zs7 ends); with operation on the
// aspects are queued: "Hp0", the semaphore's "Sh0" and "Vr0" where it has their coils, "Vr0"
// of the linked semaphore distant signal, and "Vr0" of the distant signal of the route that
// starts here.
void AusfuehrenHAGT(TBefehl& befehl);
// "SS," and "BS,": the signal is locked (again, without complaint), its desk LED `PsSpM` on.
void AusfuehrenSS(TBefehl& befehl);
void AusfuehrenBS(TBefehl& befehl);
// "SE," and "BE,": a locked signal is unlocked; one that is not locked is "already there".
void PruefeSE(TBefehl& befehl);
void PruefeBE(TBefehl& befehl);
void AusfuehrenSE(TBefehl& befehl);
void AusfuehrenBE(TBefehl& befehl);
// "SBE,": automatic operation on (`Auto` 2); a signal already in it is "already there".
// Counts the signal into SBZaehler and shows the "SB" indicator.
void PruefeSBE(TBefehl& befehl);
void AusfuehrenSBE(TBefehl& befehl);
// "SBA,": automatic operation off (`Auto` 1); only a signal that was in it is counted off.
void AusfuehrenSBA(TBefehl& befehl);
// "EE1," and "EE2,": the substitute signal Zs1 (Zs7) is shown.
void AusfuehrenEE1(TBefehl& befehl);
void AusfuehrenEE2(TBefehl& befehl);
// "LSE" and "LSA": the signals of type 8 show their light (LSEin 1) or not (LSEin 0).
void AusfuehrenLSE(TBefehl& befehl);
void AusfuehrenLSA(TBefehl& befehl);

} // namespace varex
