#pragma once
// The routines that the control cycle calls at its stages and that live in units not built
// yet: the route passage watch. The cycle (vaction.cpp) calls it in its place; until its unit
// is built, the routine here does nothing (stage_hooks.cpp), and the unit replaces it when it
// lands. The stages already built are declared by their own units (occupancy.h,
// element_occupancy.h, crossings.h, short_circuits.h, dispatcher.h, keys.h, drive.h).
//
// All run on the control thread with the layout lock held.
namespace varex {

// Route passage watch.
void ScanRoutes();

} // namespace varex
