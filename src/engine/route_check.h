#pragma once
// The route check: whether a route may be set now. A pure test over the layout tables; it
// changes nothing but, for a malformed turnout entry, the main window's label lbVQ.
//
// Control thread, layout lock held.
#include <string>

namespace varex {

struct TvarexStrasse;

// The text shown in lbVQ for a turnout entry that cannot be read or names no turnout.
inline const std::string kFalscheWeicheText =
    "ACHTUNG - Falsche Weiche in der Fahrstrasse, Leerzeichen";

// True when route Strasse may be set now. The tests, in order, the first that fails giving
// false: the start signal locked; a turnout of the route that must be thrown but is locked by a
// route or by the operator (a malformed entry, or one naming no turnout of the table, shows
// kFalscheWeicheText and gives false); a train route into an occupied target; a target marked
// by another route; the single-track line taken the other way; a train standing in the main
// block of an auxiliary start or target block; element blocks announced for another train;
// occupied or locked elements of a train route; the separation point. Other numbers outside
// their tables raise RangeError.
bool CheckRoute(int Strasse);

// True when the route's elements are free: its blocks unoccupied with their signals on the
// route's side (vr 1 forward, else backward) not locked, its tracks and crossings free.
bool RouteElementsFree(const TvarexStrasse& route, int vr);

} // namespace varex
