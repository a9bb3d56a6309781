#pragma once
// The routines that the drive stage calls and that live in a unit not built yet: the train-run
// and timetable interpreters (`RunStep`, `TimetableStep`). Until the unit is built, its
// routines here do nothing (drive_hooks.cpp), and the unit replaces them when it lands.
//
// All run on the control thread inside the drive stage, with the layout lock held.
namespace varex {

// The current step of train z's train run (once per wall-clock second, bRoute set).
void RunStep(int Zug);
// The current step of train z's timetable run (once per wall-clock second, bFpl set).
void TimetableStep(int Zug);

} // namespace varex
