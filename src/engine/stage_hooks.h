#pragma once
// The routines that the control cycle calls at its stages and that live in units not built
// yet: the route passage watch and the encoder and key scan. The cycle
// (vaction.cpp) calls each of them in its place; until a unit is built, its routine here does
// nothing (stage_hooks.cpp), and the unit replaces it when it lands. The stages already built
// are declared by their own units (occupancy.h, element_occupancy.h, crossings.h,
// short_circuits.h, dispatcher.h, drive.h).
//
// All run on the control thread with the layout lock held.
namespace varex {

class trdAction;

// Route passage watch.
void ScanRoutes();

// Encoder and keys: the remembered encoder state set to none at the start of a run, the
// encoder poll and the key stage.
void EncoderReset(trdAction& thread);
void EncoderPoll(trdAction& thread);
void KeyStage(trdAction& thread);

} // namespace varex
