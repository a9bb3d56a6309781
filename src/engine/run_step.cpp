/*
 * Executes one call's worth of a train's run. RunStep takes the layout lock, finds the run by the
 * train's number text and picks a helper by the step's `Typ`. The helpers share `Pos`, which says
 * where the train is in its run, and `HaltRest`, a countdown kept in the step itself. A timed step
 * first spends its calls in CountDown, then acts, then moves `Pos` through AdvanceStep. Values
 * that may not fit their field are mostly converted before the train is touched, so that a
 * RangeError leaves it as it was.
 */
#include "engine/run_step.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/cab_speed.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_check.h"
#include "engine/route_labels.h"
#include "engine/route_release.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

namespace varex {

namespace {

// The steps of a run that may be executed: its step count, within the steps it holds.
int StepCount(const TvarexZNummer& run) {
    // A run that claims 5 steps but holds 3 counts as 3, and a negative count as 0, so AdvanceStep
    // finds no next step there.
    return std::clamp<int>(run.ZLaufAnzahl, 0, run.ZLauf.Length());
}

// A countdown load of a step, RangeError when it does not fit the step's field.
std::int16_t Load(std::int64_t value) {
    return Narrow<std::int16_t>(value);
}

// Route s's target block holds nothing: no train and no route mark.
bool TargetFree(int s) {
    return std::as_const(BlockTab)[std::as_const(StrassenTab)[s].Nach].Stat == 0;
}

// The alternative route of an "FsU" step: the route index in its `Gleis`; -1 when the text is
// no number or names none.
int AlternativeRoute(const TvarexZLauf& step) {
    int alt = -1;
    // Index 0 is accepted; a number too large for the table is not caught here but at the table
    // access in TargetFree.
    if (!TryStrToInt(Trim(step.Gleis.view()), alt) || alt < 0) {
        return -1;
    }
    return alt;
}

// "FsU": the route Code when its target block is free, else the alternative route when its
// target block is free; otherwise the step waits.
void RequestEitherRoute(int z, int r) {
    const TvarexZLauf& step = CurrentStep(z, r);
    const int main = step.Code;
    // The choice is made afresh at each call, and both routes use the same step countdown. It runs
    // down in RequestRunRoute, so it stands still while both targets are occupied.
    if (TargetFree(main)) {
        RequestRunRoute(z, r, main, 1);
        return;
    }
    const int alt = AlternativeRoute(step);
    if (alt >= 0 && TargetFree(alt)) {
        RequestRunRoute(z, r, alt, 1);
    }
}

// "EK": the first call drives off with the uncoupler output switched on and loads the step's
// countdown (`bKU` marks the phase); once the countdown has run out the output goes off, the
// train stops and the run moves on.
void Uncouple(int z, int r) {
    TvarexZug& t = ZugTab[z];
    TvarexZLauf& step = CurrentStep(z, r);
    TvarexHard& hard = Varex();
    // An output the LED chains do not have is refused before the train is changed.
    if (!IsValidLed(step.Code)) {
        throw RangeError();
    }
    if (t.bKU == 0) {
        // Load and countdown both scale with the clock rate: `Halt` 10 at rate 3 loads 30 and
        // loses 3 a call, so ten calls wait and the eleventh switches off. Converting first means
        // an overflow raises before the train drives.
        const std::int16_t load = Load(static_cast<std::int64_t>(step.Halt) * ClockRate());
        ApplyStepDrive(z, step);
        t.bKU = 1;
        // The wait belongs to this same step, because `Pos` stays put until the second phase;
        // StationStop and StartShunting load the following step instead.
        step.HaltRest = load;
        t.bRng = 0;
        t.bStop = 0;
        t.bBrems = 0;
        hard.SetLed(step.Code, 1);
        return;
    }
    if (CountDown(step, ClockRate())) {
        return;
    }
    hard.SetLed(step.Code, 0);
    SetSpeedStep(z, 0);
    t.bKU = 0;
    t.bRng = 0;
    AdvanceStep(z, r, 1, false, &TvarexZug::bRoute);
}

} // namespace

TvarexZLauf& CurrentStep(int Zug, int Lauf) {
    // The reference points into the table, so a changed `HaltRest` lasts until the next call.
    // After AdvanceStep a new call here yields the new step, while an older reference still means
    // the one left behind.
    return ZugLaeufe[Lauf].ZLauf[ZugTab[Zug].Pos];
}

bool CountDown(TvarexZLauf& step, int by) {
    if (step.HaltRest <= 0) {
        return false;
    }
    // The call that reaches 0 still reports waiting: 5 lowered by 3 gives 2, then 0, and the step
    // acts on the third call.
    step.HaltRest = static_cast<std::int16_t>(std::max(step.HaltRest - by, 0));
    return true;
}

void NumberTrainInBlock(int b, const PString<18>& x, std::uint8_t TvarexZug::*flag,
                        PanelControl label) {
    const int u = b != 0 ? std::as_const(BlockTab)[b].Zug : 0;
    if (u <= 0) {
        return;
    }
    TvarexZug& train = ZugTab[u];
    // The flag and the restart at step 0 apply even when the block refuses to show the number;
    // just the label colour depends on GiveTrainNumber.
    train.*flag = 1;
    if (GiveTrainNumber(u, b, x) && u == CabTrain.load()) {
        GetPanelSink().SetFontColor(label, PanelColor::Navy);
    }
    // The new number may select another run, in which the old index would have no meaning.
    train.Pos = 0;
}

void StartShunting(int Zug, int Lauf, std::int64_t wait, std::uint8_t TvarexZug::*flag) {
    TvarexZug& t = ZugTab[Zug];
    const std::int16_t load = Load(wait);
    ApplyStepDrive(Zug, CurrentStep(Zug, Lauf));
    t.bRng = 1;
    t.bStop = 0;
    t.bBrems = 0;
    // Must follow ApplyStepDrive, which may just have given `Vsoll` a new value.
    t.VsollR = t.Vsoll;
    if (AdvanceStep(Zug, Lauf, 1, false, flag)) {
        CurrentStep(Zug, Lauf).HaltRest = load;
    }
}

bool LeftToRouteChoice(const TvarexZLauf& step, int Strasse) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    // The test for a negative `StartS` comes first so that it is not used as an index into
    // SignalTab.
    return step.Fpl == "n" && route.StartS >= 0 && std::as_const(SignalTab)[route.StartS].Auto == 2;
}

StepTrace::StepTrace(TTraceText::Literal text)
    : previous_(TraceText), pending_(std::uncaught_exceptions()) {
    TraceText = text;
}

StepTrace::~StepTrace() {
    // A higher count than at construction means the scope is being left by an exception, and the
    // text stays for the error report. Comparing counts also works when the object is created
    // during another unwinding.
    if (std::uncaught_exceptions() == pending_) {
        TraceText.Set(std::move(previous_));
    }
}

int ClockRate() {
    return Zeitfaktor >= 2 && Zeitfaktor <= 5 ? Zeitfaktor : 1;
}

int FindTrainRun(int Zug) {
    // RunStep calls this while its own guard is alive, so the guard has to nest on one thread.
    LayoutGuard guard(LayoutLock());
    const int number = StrToIntDef(std::as_const(ZugTab)[Zug].NrFpl.view(), 0);
    const int count = std::min<int>(AnzZugLaeufe, ZugLaeufe.Length());
    for (int r = 0; r < count; ++r) {
        if (std::as_const(ZugLaeufe)[r].Num == number) {
            return r;
        }
    }
    return -1;
}

void SetSpeedStep(int Zug, int k) {
    TvarexZug& t = ZugTab[Zug];
    t.Vsoll = SpeedOfStep(Zug, k);
    if (Zug != CabTrain.load()) {
        return;
    }
    ShowCabSlider(Zug);
    const bool backward = t.RiSoll == 2;
    PanelSink& sink = GetPanelSink();
    sink.SetVisible(PanelControl::btnRw, backward);
    sink.SetVisible(PanelControl::btnVw, !backward);
    TvarexHard& hard = Varex();
    hard.SetLed(Stellpult.LRv, backward ? 0 : 1);
    hard.SetLed(Stellpult.LRr, backward ? 1 : 0);
}

void ApplyStepDrive(int Zug, const TvarexZLauf& step) {
    if (step.Tempo <= 0) {
        return;
    }
    TvarexZug& t = ZugTab[Zug];
    // Checked here although SetSpeedStep has its own range, because direction and timer are
    // written before that call.
    if (step.Tempo > 15) {
        throw RangeError();
    }
    const std::int16_t direction = step.Ri == "R" ? 2 : 1;
    if (direction != t.RiIst) {
        const std::int64_t interval = std::max(FahrIntervall.load(), 1);
        // Whole-number division: a pause of 5 with an interval of 20 gives 50 / 20 = 2. The
        // interval is raised to at least 1 to avoid dividing by zero.
        t.TimerR = Load(static_cast<std::int64_t>(RWPause.load()) * 10 / interval);
        t.bRiWe = 1;
    }
    // Set before SetSpeedStep, which reads `RiSoll` for the direction buttons and LEDs.
    t.RiSoll = direction;
    SetSpeedStep(Zug, step.Tempo);
}

bool AdvanceStep(int Zug, int Lauf, int n, bool stays, std::uint8_t TvarexZug::*flag) {
    TvarexZug& t = ZugTab[Zug];
    const int next = t.Pos + n;
    // With 3 steps and `Pos` 2, n = 1 gives 3, which is no step; `Pos` then keeps its value.
    if (next < StepCount(std::as_const(ZugLaeufe)[Lauf])) {
        t.Pos = Load(next);
        return true;
    }
    if (!stays) {
        t.*flag = 0;
    }
    return false;
}

bool GiveTrainNumber(int u, int b, const PString<18>& x) {
    TvarexZug& train = ZugTab[u];
    train.NrFpl = x.view();
    if (b == 0) {
        return false;
    }
    TvarexBlock& block = BlockTab[b];
    if (block.NoZNr != 0) {
        return false;
    }
    // Copied from the train rather than from x, so the block shows the text as `NrFpl` holds it.
    block.ZugNr = train.NrFpl.view();
    if (train.Ort > 0) {
        ArToBlock(train.Ort);
    }
    if (u == CabTrain.load()) {
        GetPanelSink().SetText(PanelControl::ZugFpl, Win1252ToUtf8(train.NrFpl.view()));
    }
    return true;
}

void EndTrainRun(int Zug, int led) {
    TvarexZug& t = ZugTab[Zug];
    t.Pos = 0;
    t.bFpl = 0;
    t.bRoute = 0;
    t.NrFpl = t.NrFplAlt.view();
    // A train that stands nowhere has no block to give the number back to.
    if (t.Ort > 0) {
        BlockTab[t.Ort].ZugNr = t.NrFplAlt.view();
        ArToBlock(t.Ort);
    }
    if (Zug == CabTrain.load()) {
        PanelSink& sink = GetPanelSink();
        sink.SetFontColor(PanelControl::lbFpl, PanelColor::Silver);
        sink.SetFontColor(PanelControl::lbRoute, PanelColor::Silver);
        sink.SetText(PanelControl::ZugFpl, Win1252ToUtf8(t.NrFpl.view()));
        Varex().SetLed(led, 0);
    }
}

void StationStop(int Zug, int Lauf, int n) {
    TvarexZug& t = ZugTab[Zug];
    TvarexZLauf& step = CurrentStep(Zug, Lauf);
    GetPanelSink().SetText(PanelControl::lbTest, IntToStr(step.HaltRest));
    if (CountDown(step, ClockRate())) {
        return;
    }
    // `Halt` is read from the step being left. Up to 546 minutes fit the 16-bit field (32760); 547
    // gives 32820 and raises before the drive changes.
    const std::int16_t load = Load(static_cast<std::int64_t>(step.Halt) * 60);
    ApplyStepDrive(Zug, step);
    t.bRng = 0;
    if (AdvanceStep(Zug, Lauf, n, true, &TvarexZug::bRoute)) {
        CurrentStep(Zug, Lauf).HaltRest = load;
    }
}

bool RouteSetForTrain(int Zug, int Strasse) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    return route.Aktiv != 0 && std::as_const(BlockTab)[route.Von].Zug == Zug;
}

void RecordRouteRequest(int Zug, int Strasse, CommandSource source, bool granted) {
    EngineRecord r;
    r.kind = EngineRecord::Kind::RouteRequest;
    r.source = source;
    r.line = Win1252ToUtf8(std::as_const(StrassenTab)[Strasse].Kennung.view());
    // Uses `line`, which therefore has to be filled first.
    r.reply = granted ? "Zug " + IntToStr(Zug) + ": " + r.line
                      : "ZL Zug = " + IntToStr(Zug) + " Strasse " + IntToStr(Strasse);
    r.train = Zug;
    r.granted = granted;
    GetPanelSink().Record(r);
}

void QueueAutomaticRoute(int Zug, int d, int Strasse) {
    const std::string text = CommandText(CmdSetRoute, d, Strasse);
    // Looked up before the push, since afterwards the text would be found either way. If the push
    // leaves it out of CommandList, nothing is recorded.
    const bool waiting = CommandList.Contains(text) || DeferredList.Contains(text);
    PushCommand(CmdSetRoute, d, Strasse);
    if (!waiting && CommandList.Contains(text)) {
        RecordRouteRequest(Zug, Strasse, CommandSource::Automatik, true);
    }
}

bool GrantRunRoute(int Zug, int Strasse, CommandSource source) {
    if (CheckRoute(Strasse)) {
        // A route already set for the train is granted without being queued again.
        QueueRoute(CmdSetRoute, Strasse);
    } else if (!RouteSetForTrain(Zug, Strasse)) {
        ShowRouteRequestRefused(Zug, Strasse);
        RecordRouteRequest(Zug, Strasse, source, false);
        return false;
    }
    RouteRequestAdmitted();
    RecordRouteRequest(Zug, Strasse, source, true);
    return true;
}

void RequestRunRoute(int Zug, int Lauf, int Strasse, int n) {
    TvarexZug& t = ZugTab[Zug];
    TvarexZLauf& step = CurrentStep(Zug, Lauf);
    if (LeftToRouteChoice(step, Strasse)) {
        t.LaufFst = Load(Strasse);
        return;
    }
    GetPanelSink().SetText(PanelControl::lbTest, IntToStr(step.HaltRest));
    if (CountDown(step, ClockRate())) {
        return;
    }
    if (step.Block > 0 && std::as_const(BlockTab)[step.Block].Stat > 0) {
        // At clock rate 1 this holds the step for 120 calls, at rate 5 for 24, before the block is
        // looked at again.
        step.HaltRest = 120;
        return;
    }
    // After a refusal `HaltRest` is still 0, so the request is repeated at the next call.
    if (GrantRunRoute(Zug, Strasse)) {
        AdvanceStep(Zug, Lauf, n, false, &TvarexZug::bRoute);
    }
}

void RunStep(int Zug) {
    LayoutGuard guard(LayoutLock());
    const StepTrace trace("Fahren - Zuglauf");
    const int r = FindTrainRun(Zug);
    if (r < 0) {
        return;
    }
    TvarexZug& t = ZugTab[Zug];
    TvarexZLauf& step = CurrentStep(Zug, r);
    const std::string_view typ = step.Typ.view();
    if (typ == "Bhf") {
        // While the train is in another block the step does nothing, and its countdown does not
        // run either.
        if (step.Block == t.Ort) {
            StationStop(Zug, r, 1);
        }
    } else if (typ == "Bh2") {
        if (step.Block == t.Ort) {
            StationStop(Zug, r, 1);
        } else if (step.Code == t.Ort) {
            // Arrival in the second block, held in `Code`, skips one step: from `Pos` 4 the run
            // continues at 6, where the first block leads to 5.
            StationStop(Zug, r, 2);
        }
    } else if (typ == "Fst") {
        RequestRunRoute(Zug, r, step.Code, 1);
    } else if (typ == "Fs2") {
        RequestRunRoute(Zug, r, step.Code, 2);
    } else if (typ == "FsU") {
        RequestEitherRoute(Zug, r);
    } else if (typ == "FsA") {
        if (!CountDown(step, ClockRate())) {
            ReleaseRoute(step.Code);
            AdvanceStep(Zug, r, 1, false, &TvarexZug::bRoute);
        }
    } else if (typ == "ZN") {
        if (!CountDown(step, ClockRate())) {
            GiveTrainNumber(Zug, t.Ort, step.Bezeichnung);
            // No AdvanceStep here: the next call looks up the run by the new number and starts it
            // at its first step.
            t.Pos = 0;
        }
    } else if (typ == "ZB") {
        if (!CountDown(step, ClockRate())) {
            NumberTrainInBlock(step.Block, step.Bezeichnung, &TvarexZug::bRoute,
                               PanelControl::lbRoute);
            AdvanceStep(Zug, r, 1, false, &TvarexZug::bRoute);
        }
    } else if (typ == "RfA") {
        StartShunting(Zug, r, static_cast<std::int64_t>(step.Halt) * ClockRate(),
                      &TvarexZug::bRoute);
    } else if (typ == "RfE") {
        // This countdown was loaded by StartShunting when the step before it was an "RfA".
        if (!CountDown(step, ClockRate())) {
            t.bRng = 0;
            AdvanceStep(Zug, r, 1, false, &TvarexZug::bRoute);
        }
    } else if (typ == "EK") {
        Uncouple(Zug, r);
    } else if (typ == "End") {
        // A `Typ` that matches no branch changes nothing, so the train stays on that step.
        EndTrainRun(Zug, Stellpult.lRte);
    }
}

} // namespace varex
