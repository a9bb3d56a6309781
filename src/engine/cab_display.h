#pragma once
// The displays of the cab's train that the drive stage keeps: the cab's state labels, its
// actual-speed bar and figure, the desk's sixteen speed LEDs, the desk's signal display (the
// aspect of the signal ahead), once a second the train number on the desk's seven-segment
// display and the colours of the cab's route-sequence labels, and at the end of each stage the
// labels that show whether a train runs by its train run or by the timetable.
//
// Control thread with the layout lock held. Window effects go through the PanelSink; what the
// drive stage shows many times a second (state labels, speed figure, bar, mode labels) is
// written only when it changes, and shown again whole when the cab gets another train.
#include "engine/panel_sink.h"

namespace varex {

struct TvarexZug;

// A desk LED on or off.
void CabLed(int nummer, bool on);
// A switch label's font colour and its desk LED, by a switch of the train.
void CabSwitch(PanelControl label, bool set, PanelColor on, PanelColor off, int led);
// The cab's switches of the train shown whole (emergency stop, KU, Fst hold, "Fpl." and "Rte."
// with their LEDs) and its regulator values (A, B, C, upper and lower limit, creep, Hp2): the
// same whether the cab is filled from the list, the desk or the train's block.
void ShowCabSwitches(const TvarexZug& zug);

// Forgets what the cab shows, so that everything is written again (start of a run).
void ResetCabDisplay();

// The cab speed display of the moving cab train z after its ramp: `lbStop`, `lbSchleich` and
// `lbHp2` by the pass's stop and creep flags and the train's Hp2 mark, `lbTempo` (Vist div 10),
// the bar `ZugTempoIst`, then the speed LEDs.
void CabSpeedDisplay(int z, bool stop, bool creep);
// The actual speed of cab train z: the figure `lbTempo` (Vist div 10, on the scale of the
// regulator values "u" and "o") and the bar `ZugTempoIst` at `position` (0 .. 100), always
// written together, so that the two show the same speed of the same train.
void ShowCabSpeed(int z, int position);

// How many speed LEDs show speed `value` of train z: 15 (value - Min) / range + 0.1, rounded
// on the exact value (not in floating point), halves to the even one, at most 15. For a train
// without a range: 15 above Min, else 0.
int SpeedLedCount(int z, int value);
// The desk's speed LEDs `L` 0 .. 15 for train z (when the desk has them): standing, the
// standstill LED and the LED of the target speed; moving, a bar of LEDs up to the actual speed.
void SpeedLeds(int z);
// The desk's signal display (when `SigAnz` is set): the aspect of the signal ahead of train z.
void DeskSignalDisplay(int z);

// The once-a-second display of cab train z: its number on the seven-segment display (unless a
// keypad entry is shown, keypadPos above 0) and the colours of the route-sequence labels by
// their blocks' trains (the captions as last written through SetCabLabel, route_labels.h).
void SecondDisplay(int z, int keypadPos);

// " R " and " F " shown while a listed train runs by its train run or by the timetable.
void ModeLabels(bool route, bool timetable);

} // namespace varex
