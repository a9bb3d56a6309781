#pragma once
// The routines that the control cycle calls at its stages and that live in units not built
// yet: the encoder and key scan and the drive stage. The cycle
// (vaction.cpp) calls each of them in its place; until a unit is built, its routine here does
// nothing (stage_hooks.cpp), and the unit replaces it when it lands. The stages already built
// are declared by their own units (occupancy.h, element_occupancy.h, crossings.h,
// short_circuits.h, dispatcher.h).
//
// All run on the control thread with the layout lock held.
namespace varex {

class trdAction;

// Encoder and keys: the remembered encoder state set to none at the start of a run, the
// encoder poll and the key stage.
void EncoderReset(trdAction& thread);
void EncoderPoll(trdAction& thread);
void KeyStage(trdAction& thread);

// Drive stage: its ramp factors computed at the start of a run, and its work per run of the
// stage (the cycle writes the block outputs after it). A second tick (SekundeVorbei) is set
// when the stage runs for the first time after the wall-clock second changed.
void DriveStart(trdAction& thread);
void DriveStage(trdAction& thread);

} // namespace varex
