#pragma once
// The routines that the drive stage calls and that live in units not built yet: the automatic
// route choice (`FindStrasse`) and the train-run and timetable interpreters (`RunStep`,
// `TimetableStep`). Until a unit is built, its routine here does nothing (drive_hooks.cpp),
// and the unit replaces it when it lands.
//
// All run on the control thread inside the drive stage, with the layout lock held.
namespace varex {

// Plans the next route of train z (1 .. 400).
void FindStrasse(int Zug);
// The current step of train z's train run (once per wall-clock second, bRoute set).
void RunStep(int Zug);
// The current step of train z's timetable run (once per wall-clock second, bFpl set).
void TimetableStep(int Zug);

} // namespace varex
