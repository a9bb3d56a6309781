#pragma once
// The cab routines that route setting calls and that live in a unit not built yet (the cab
// display). Until it is built, its routine here does nothing (cab_hooks.cpp), and the unit
// replaces it when it lands.
//
// Control thread, layout lock held.
namespace varex {

// Puts the train standing in block Block into the cab (route setting calls it when it accepts
// a route out of a storage-yard block).
void ShowTrainInCab(int Block);

} // namespace varex
