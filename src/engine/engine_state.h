#pragma once
// The engine's shared state: the globals of the control cycle and the engine-side copies of
// the widget states that the control thread must read.
//
// Guarding: the plain globals are used under the layout lock (LayoutLock) by both threads.
// The widget copies are window values (platform/window_value.h): the GUI thread writes them
// whenever the widget changes, each write taking the layout lock, so that none lands within a
// cycle's stages; the control thread reads them without the lock.
#include "engine/trace_text.h"
#include "platform/datetime.h"
#include "platform/window_value.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace varex {

// ---- Engine-side copies of widget state (written by the GUI thread) ----

// "Varex ein" (`btnHardwareOn`) is down: the control loop goes on. Read only between cycles,
// by the loop's condition, never by a stage: a plain atomic.
extern std::atomic<bool> OperationSwitch;
// The general stop (`btnNotHalt`) is down.
extern WindowValue<bool> GeneralStop;
// The clock label `lbZeit` has a tag other than 0: the model clock is paused.
extern WindowValue<bool> ClockPaused;
// The editor's check box `ShowErr` is checked: queued and deferred commands are announced.
extern WindowValue<bool> ShowErr;
// The editor window is visible.
extern WindowValue<bool> EditorVisible;
// The train shown in the cab: the tag number of the cab label `ZugNr` (0: none). Engine
// operations compare a train with it before they write cab labels or desk LEDs. Written by the
// GUI thread when the cab shows another train and by the control thread when it puts a train
// into the cab.
extern WindowValue<int> CabTrain;
// The value of the cab's speed slider `ZugTempoSoll` (0 .. 100). The engine owns it while it
// changes a speed; the GUI writes it when the operator drags the slider.
extern WindowValue<int> CabSliderValue;
// The counter of the releases with counting as "ZW" shows it (0 .. 9999). No stage reads it;
// it is kept with the widget copies so that a recording's replay shows "ZW" as it stood.
extern WindowValue<int> ZwStand;

// The train list `grdZug`: the train numbers of its data rows in row order, up to the first
// empty row (a cell that is not a number reads as 0). Written by the GUI thread whenever the
// list changes, under the layout lock; the drive stage takes the trains from it.
extern std::vector<int> TrainList;
// Counted up by SetTrainList, so that the drive stage knows the window has rebuilt its list.
extern std::uint64_t TrainListGeneration;
// The GUI's writer of TrainList; takes the layout lock.
void SetTrainList(std::vector<int> trains);

// ---- Globals of the control cycle (under the layout lock) ----

// Cycles counted in the current wall-clock second.
extern std::int32_t CycleCount;
// Phase of the once-a-second heartbeat.
extern std::int32_t HeartbeatPhase;
// Seconds field of the wall-clock time seen by the previous cycle.
extern std::uint16_t LastSecond;
// Stage or handler the control thread is in; panel handlers write "Sub - " and their name.
extern TTraceText TraceText;
// Sub-stage of the scan stage.
extern TTraceText TraceSubText;
// Number of the element being processed.
extern std::int32_t TraceNummer;
// The model clock and its rate (1 to 5).
extern TDateTime Modellzeit;
extern std::int16_t Zeitfaktor;
// 1 once the wall-clock second has changed while the general stop was released; kept until the
// drive stage has used it.
extern std::uint8_t SekundeVorbei;
// Key-stage runs since a push-button command was placed in the command line.
extern std::int16_t ArmedRounds;
// Seconds until the info line `lbInfo` is emptied (0: it stays).
extern std::int32_t InfoZaehler;
// The control desk is on ("#STEIN"): free turnouts that lie show their position on the desk.
extern std::uint8_t STEin;

// State of the route being set (route index or -1, turnout entry, signal step, element,
// direction change) and the route that became a train's first pre-selected route.
extern std::int32_t CurrentRoute;
extern std::int32_t AdvancedRoute;
extern std::int32_t TurnoutStep;
extern std::int32_t RouteStep;
extern std::int32_t RouteElement;
extern std::int32_t RouteReversed;

// One level-crossing job slot: a crossing index (-1: free) and its state 0 to 15.
struct TCrossingJob {
    std::int32_t BahnUG = -1;
    std::int32_t State = 0;
};
constexpr int kCrossingJobs = 5;
extern std::array<TCrossingJob, kCrossingJobs> CrossingJobs;

} // namespace varex
