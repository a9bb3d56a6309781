#pragma once
// The release of a route behind a train that has run through it and arrived (called by the
// route passage watch): clears the route's marks on every element it touched, sets the passed
// signals and the route's distant signals to stop, opens the level crossings that have no
// opening trigger of their own, unlocks the turnouts, switches off the route's LEDs, advances
// the train's route list and marks the route as no longer set. Refused, with a message in
// lbInfo, while the route leading into the start block is still set; nothing is done for a
// train that keeps its routes (`bFstH`). Returns whether the route was released; when not,
// no table has been changed.
//
// Control thread, layout lock held. Numbers outside their tables raise RangeError.
namespace varex {

bool ReleaseRouteAfterPassage(int Strasse);

} // namespace varex
