#pragma once
// The cab's handlers on the train the cab shows (`CabTrain`): showing a train, the direction
// buttons, shunting, the switches "Halt", "KU", "Fahrstr.", "Fpl." and "Rte.", parking, out of
// and back into service, "akt. &Zug bereinigen", "Fahrstrasse löschen" and "Paternoster".
//
// This is the engine's part of each handler: it changes the records of the train and its
// blocks, mirrors the cab's switches on the desk's LEDs (`Stellpult`) and reports every effect
// on the cab's controls through the PanelSink. The main window runs these routines for the
// operator's clicks on the GUI thread; the desk keys run them on the control thread (through
// the handlers the window registers on its sink). What only the window can do afterwards (its
// train list, the train storage list) is told by the result and done on the GUI thread.
//
// Every routine takes the layout lock, and those acting on the cab's train do nothing while
// the cab shows no train (CabTrain not a train 1 .. 400).
#include <string>

namespace varex {

// The sound of the cab's refusals.
inline constexpr const char* kSoundCabRefused = "err2.wav";

// The cab's train (1 .. 400), or 0 when the cab shows none.
int CabZug();

// The percentage 0 .. 100 that speed v of train z shows on the cab's slider and bar; 0 for a
// train without a speed range (Max not above Min).
int CabPercent(int z, int v);

// The cab shows train z (1 .. 400, RangeError otherwise) and acts on it: its number (caption
// as given), name and number text, the route sequence from entries 1 to 7 of its block list
// ("X" where it changes direction, empty for 0), its first three pre-selected routes (route 0
// included, -1 empty), its stop data, the target-speed slider (the slider's change handler runs
// when the slider moves, putting the target speed on the percentage grid), the actual-speed
// bar, the direction buttons, shunting and the five switches with their desk LEDs, parked or
// out of service (`LInAct`), the regulator values and, with the photo option, its photo.
void CabShowTrain(int z, const std::string& caption);

// The desk's selection of a train (the keypad's "#F", "#F," and "ZN,"): the cab shows train z
// (1 .. 400, RangeError otherwise) as CabShowTrain does, with the number without leading
// zeros; nothing of the train shown before stays (its train number "Fahrpl.", its third route
// label, its "Fpl." and "Rte." switches with their LEDs). Then the desk: the number on the
// seven-segment display (when it has one), the speed-step LEDs (standing: LED 0 and the LED of the
// target speed's step above 1; moving: the steps up to the actual speed; a train without a speed
// range shows step 0) and, with the photo option, the photo.
void ReglerShow(int z);
// Whether every desk LED that CabShowTrain and ReglerShow switch can be switched (the cab's
// switch LEDs, the speed-step LEDs, the segments of the display), so that a command checks
// them before it changes anything.
bool CabLedsValid();

// The direction buttons (`btnVwClick`): the target direction RiSoll 1 (forward, sender
// `btnRw`) or 2 (backward, sender `btnVw`), shown by the buttons and the desk's LEDs. A
// standing train with nothing ahead in its block list turns at once (its block's direction
// with it); otherwise the drive stage turns it when `TimerR` has run out. Nothing for an
// inactive train.
void CabDirection(int RiSoll);

// Shunting (`btnRangierClick`) on or off: on, the train keeps its present speed as target
// (the previous target is kept in VsollR); off, the kept target returns; then the slider shows
// the target. Forced (`pmRFsollClick`, "Rangierfahrt erzwingen"): on sets the target to 0 and
// the slider is left alone.
void CabShunting(bool forced);

// The switches "Halt" (`lbNotHClick`, bNoth), "KU" (`lbKUClick`, bKU) and "Fahrstr."
// (`lbFstClick`, bFstH): toggled, with their label and desk LED.
void CabHalt();
void CabShortTrain();
void CabKeepRoutes();

// "Fpl." (`lbFplClick`, timetable true) and "Rte." (`lbRouteClick`): a set switch is cleared.
// A clear one is set only when a train run exists for the train: the first run whose number
// equals the train's number text read as a number ("00123" is run 123), below 90000 for
// "Fpl.", 90000 or more for "Rte."; for "Rte." without one, the automatic route table's run
// for the train in its block and target direction, which then becomes the train's number text
// (and its block's). Setting one clears the other. Refused with "err2.wav" (no train runs at
// all, no run found).
void CabRunSwitch(bool timetable);

// What the window must do to its lists after a cab operation.
enum class CabListChange {
    None,
    // The train went out of service: its row leaves the train list; the train storage list
    // (when shown) lists it.
    Removed,
    // The train came back into service: it gets a row in the train list, which is sorted, and
    // that row is selected; the train storage list drops it.
    Added,
};

// Parking (`ZugNrClick`): parks a standing train without pre-selected routes in its block when
// the block allows parking, or unparks it. Refusals go to lbInfo with "err2.wav" ("Zug ist
// nicht im Varex-Bereich!", "Block ist nicht für Parken eingerichtet!", "Zug ist nicht
// aktiv!", "Zug ist nicht geparkt!", "Ein 2. Zug ist im Block!", "Zug darf nicht gepart
// werden!").
void CabPark();
// Out of and back into service (`lbZugNrClick`): an active train in a parking block is parked
// or unparked instead; an active standing train without routes goes out of service; an
// inactive train on the layout comes back ("Zug ist nicht im Varex-Bereich!" when it is on
// none). The result says what the window's lists must follow.
CabListChange CabInService();

// "akt. &Zug bereinigen" (`mnuZugResetClick`): the train halted, its pre-selected routes and
// its block list emptied (the listed blocks forget it), then only the block it stands in.
void CabCleanup();

// "Fahrstrasse löschen" (`pmFstDelClick`): takes the train's first pre-selected route off its
// list (AdvanceRouteList) while neither the route's start block nor any of its blocks is
// occupied and the route is not set. Refused (also without a train or route): "abgw.wav" and
// "abgewiesen ..." in lbVQ; result false.
bool CabDeleteFirstRoute();

// "Paternoster" (`mnuPaterClick`): every train in a storage-yard block (above 455) is entered
// in its block as standing there; the blocks' symbols are refreshed.
void StorageBlocksFromTrains();

} // namespace varex
