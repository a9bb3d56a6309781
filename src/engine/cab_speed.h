#pragma once
// Speed control of the cab's train (`CabTrain`, the tag of the cab label `ZugNr`): the coarse
// and fine steps of the desk's "+" and "-" keys and rotary encoder, the sixteen speed keys, the
// cab's slider, and the desk's general-stop key.
//
// The engine owns the cab's numbers: the slider `ZugTempoSoll` shows the percentage of the
// train's range that the engine computes, and when an operation moves it, the engine puts the
// target speed on the percentage grid as the slider's change handler does. A train whose
// range (`Max` - `Min`) is 0 or less has no slider position: its target speed changes, the
// slider stays.
//
// Control thread with the layout lock held (the slider and general-stop routines also from
// the GUI thread, under the same lock). Window effects go through the PanelSink.
#include <cstdint>

namespace varex {

// Divisors of the steps: coarse for the "+" and "-" keys, fine for the encoder.
inline constexpr int kTempoCoarse = 15;
inline constexpr int kTempoFine = 25;

// The percentage 0 .. 100 that a speed shows on the slider or the bar of train z:
// (v - Min) x 100 div (Max - Min), kept within 0 .. 100. For a train without a range (Max not
// above Min): 100 when v is above Min, else 0. RangeError for a train outside 1 .. 400.
int SpeedPercent(int z, int v);
// The speed of step k (0 .. 15) of train z: Min + k x (Max - Min) div 15, at most Max; step 0
// is exactly Min.
std::int16_t SpeedOfStep(int z, int k);

// Sets the cab's slider to `value` (kept within 0 .. 100). A real change is stored in
// CabSliderValue and shown, and the change handler's work follows: the cab's train, unless
// inactive, gets `Vsoll` := Min + (Max - Min) x value div 100, or Min when that is less than
// Min + 9. An unchanged value does nothing. The window's change handler of the slider calls it
// with the value the operator dragged to; the window shows a value it is given (SetPosition)
// without running that handler.
void SetCabSlider(int value);
// The slider moved to the position of train z's target speed, when z is the cab's train and
// has a range; otherwise nothing.
void ShowCabSlider(int z);

// Target speed of the cab's train up or down by its range div D (kTempoCoarse or kTempoFine),
// within Min .. Max, then the slider. Nothing without a train in the cab.
void TempoPlus(int D);
void TempoMinus(int D);
// Target speed of the cab's train := the speed of step k (0 .. 15), then the slider.
void TempoVT(int k);

// The engine's part of the general stop button's handler `btnNotHaltClick`: applies the
// button's state (GeneralStop) again. Engaged: all block outputs off, caption red, the desk
// LED `LGHalt` on; released: caption green, LED off.
void ApplyGeneralStop();
// The desk's general-stop key: ApplyGeneralStop, then the general stop toggles (engaging it
// switches all block outputs off again).
void GeneralStopKey();

} // namespace varex
