#pragma once
// The train-run interpreter: drives a train along the steps of its train run (`TvarexZNummer`
// in ZugLaeufe) without the operator: station stops with waiting times, route requests and
// releases, number changes, shunting moves, uncoupling and the end of the run.
//
// The run of a train is the first of the AnzZugLaeufe runs whose `Num` equals the train's
// number text `NrFpl` read as a whole number (a text that is no number counts as 0); its
// current step is the one at the train's `Pos`. The drive stage calls RunStep once a wall-clock
// second (while the general stop is released) for every listed train whose `bRoute` is set.
// A step either waits (it counts its `HaltRest` down or finds its condition unmet) or acts and
// moves the train's step index on; the index never passes the last step: at the end a station
// stop stays where it is and every other step ends the run.
//
// The timetable interpreter (timetable_step.h) shares the run selection, the direction and
// speed of a step, the number changes and the end of a run with this unit.
//
// Control thread, inside the drive stage, with the layout lock held. The table of runs is
// read afresh at every call and no reference into it is kept: the window swaps it whole under
// the same lock. A number read from a step or a record that lies outside its table raises
// RangeError before anything is written there; the drive stage reports it for the train.
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/panel_sink.h"
#include "engine/trace_text.h"

#include <cstdint>
#include <string>

namespace varex {

// The current step of train Zug's train run.
void RunStep(int Zug);

// The trace text of an interpreter's call: its own while it runs, so that an error report
// names it, and the caller's again after a normal return.
class StepTrace {
public:
    explicit StepTrace(TTraceText::Literal text);
    ~StepTrace();
    StepTrace(const StepTrace&) = delete;
    StepTrace& operator=(const StepTrace&) = delete;

private:
    std::string previous_;
    int pending_;
};

// The index of train Zug's run in ZugLaeufe, -1 when it has none.
int FindTrainRun(int Zug);

// The target speed of train Zug := the speed of step k (0 .. 15; RangeError outside), and,
// for the cab's train, the slider and the target direction (buttons `btnVw`/`btnRw`, desk
// LEDs `LRv`/`LRr`). The slider stays for a train whose Max does not exceed its Min: its
// position would divide by the range.
void SetSpeedStep(int Zug, int k);

// Train Zug's current step in run Lauf (RangeError when its `Pos` lies outside the run).
TvarexZLauf& CurrentStep(int Zug, int Lauf);

// A waiting step: its countdown `HaltRest`, when above 0, is lowered by `by` (not below 0) and
// the result is true; the step does nothing else in that call.
bool CountDown(TvarexZLauf& step, int by);

// The rate by which the model clock runs: `Zeitfaktor` 2 .. 5 as it stands, every other value
// (0, negative, beyond 5) as 1.
int ClockRate();

// The direction and speed of a step, for train Zug: nothing when the step's `Tempo` is 0 or
// less; otherwise `RiSoll` from the step's `Ri` ("R" backward, anything else forward), a
// direction change started when it differs from `RiIst` (`bRiWe`, `TimerR` := RWPause x 10
// div FahrIntervall drive stages), then SetSpeedStep with `Tempo` (RangeError above 15,
// raised before the train is changed).
void ApplyStepDrive(int Zug, const TvarexZLauf& step);

// Train Zug's `Pos` moved on by n steps of run Lauf. True when it moved. When no step lies
// there, a station stop (stays set) keeps its step and returns false; every other step ends
// the run: the train's flag (its `bRoute` or `bFpl`) is cleared.
bool AdvanceStep(int Zug, int Lauf, int n, bool stays, std::uint8_t TvarexZug::*flag);

// Train u gets the number text x (its first 6 characters) in its `NrFpl`. Unless block b
// suppresses train numbers (`NoZNr`), b shows the text too, u's block symbol is refreshed and,
// for the cab's train, the label `ZugFpl` shows it. Block 0: no block to write. True when the
// block took the number.
bool GiveTrainNumber(int u, int b, const PString<18>& x);

// "ZB": the train standing in block b (its `Zug`; block 0 or no train: nothing) gets the
// number text x, its driving flag set (`bRoute` or `bFpl`) and its run from the first step;
// when the block took the number and the train is the cab's, label turns navy.
void NumberTrainInBlock(int b, const PString<18>& x, std::uint8_t TvarexZug::*flag,
                        PanelControl label);

// "RfA": shunting on, stop and brake marks off, the step's direction and speed, the shunting
// target `VsollR` := `Vsoll`; the index moves on by 1 and the step now current waits `wait`
// countdown units (RangeError beyond its field, before anything changes), or the run ends
// (flag cleared) when no step follows.
void StartShunting(int Zug, int Lauf, std::int64_t wait, std::uint8_t TvarexZug::*flag);

// The end of train Zug's run: step index 0, timetable and train-run driving off, the saved
// number text `NrFplAlt` back in `NrFpl` and on the block the train stands in (none when it
// stands nowhere); for the cab's train the labels `lbFpl` and `lbRoute` silver, `ZugFpl` the
// restored number and the desk LED led off.
void EndTrainRun(int Zug, int led);

// The station stop of the current step of train Zug in run Lauf: its countdown shown in
// `lbTest` and counted down by the clock rate; once it has run out, shunting off, the step's
// direction and speed, and the index moved on by n; the step now current waits the left
// step's `Halt` minutes (x 60 countdown units).
void StationStop(int Zug, int Lauf, int n);

// Whether a route step leaves route Strasse to the automatic route choice: the step's `Fpl`
// is "n" and the route's start signal is in automatic operation (`Auto` 2; a route without a
// start signal is not).
bool LeftToRouteChoice(const TvarexZLauf& step, int Strasse);

// Whether route Strasse is set for train Zug already: it is set and its start block holds the
// train (the operator set it by hand, or set it again after the run had asked for it).
bool RouteSetForTrain(int Zug, int Strasse);

// A route request of train Zug's train run or timetable run: route Strasse is queued when the
// route check admits it; a route set for the train already is taken as it stands (the check
// refuses a set route, and the run would wait for it for ever). Granted: the refusal
// indicator `lbZL` hidden, true. Otherwise the refusal is shown ("ZL Zug = ..."), false. Either
// way the request goes to the operator's journal through the panel sink (EngineRecord), with the
// source that asked: a train run (Zuglauf) or the timetable (Fahrplan).
bool GrantRunRoute(int Zug, int Strasse, CommandSource source = CommandSource::Zuglauf);

// A route request the control thread makes on its own, for the operator's journal (through the
// panel sink, EngineRecord): the route's name, and the reply as the panel shows it ("Zug 3:
// <route>", the info line's "ZL Zug = 3 Strasse 12" for a refusal).
void RecordRouteRequest(int Zug, int Strasse, CommandSource source, bool granted);

// A route the layout's automatics ask for train Zug (a signal's automatic route, a block's
// automatic exit route): queued with sub-code d, and on the journal when it is new (asked again
// while it waits in a command list, it is the same request).
void QueueAutomaticRoute(int Zug, int d, int Strasse);

// The route request of the current step of train Zug in run Lauf for route Strasse: with the
// step's `Fpl` "n" and the route's start signal in automatic operation, the route is left to
// the route choice (`LaufFst`); otherwise, after the countdown and while the step's block is
// free, the index moves on by n once GrantRunRoute grants the route. An occupied step block
// defers the request by 120 countdown units.
void RequestRunRoute(int Zug, int Lauf, int Strasse, int n);

} // namespace varex
