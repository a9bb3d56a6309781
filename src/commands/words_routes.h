#pragma once
// The route command words: setting a route by its name (typed, entered by clicking the start
// and target signals, or composed by the desk keypad), its check "F,", the route release
// "FA," and the auxiliary releases "FHA," and "BHA,", with the release test FstFrei that the
// releases share. The words only check what the operator may ask for and queue command texts;
// the control thread checks the route again when it sets or cancels it.
//
// A route's name (Kennung) is the start signal's designation, "-" or "." and the target
// signal's designation, optionally preceded by "F,". The separator decides the checks: a "."
// route (shunting) is refused over occupied turnouts, elements or an occupied target, a "-"
// route is not, and first releases the route that starts at its target block.
//
// Qt-free; the procedures of befehle.h, run with the layout lock held.
#include "commands/befehle.h"

namespace varex {

// May route Strasse be released? False when it is a train route (RS 0) into an occupied target
// block below 456 or block 600, when one of its elements (blocks, tracks, crossings) is
// occupied, or, with Modus not 0, when its start signal StartS is marked occupied (Status bit
// 0). A route, block, track, crossing or start signal outside its table: false.
bool FstFrei(int Modus, int Strasse);

// "F,": the route named by the whole text exists.
void PruefeFstName(TBefehl& befehl);
// "F," after "KF2", and any text that is no other command: sets the route named by the whole
// text (also called by the desk keypad).
void FstStellen(TBefehl& befehl);

// "FA,<signal>": the set route ending at the signal may be released (FstFrei mode 1).
void PruefeFA(TBefehl& befehl);
// "FA,<signal>": queues the cancel of that route.
void BefehlFA(TBefehl& befehl);

// "FHA,<signal>" and "BHA,<signal>": as "FA," with FstFrei mode 0.
void PruefeFHA(TBefehl& befehl);
// "FHA," and "BHA,": queues the cancel once the route's start signal shows stop.
void BefehlFHA(TBefehl& befehl);

} // namespace varex
