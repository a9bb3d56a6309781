#include "engine/timetable_step.h"

#include "data/stellpult.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/engine_state.h"
#include "engine/run_step.h"
#include "platform/checked.h"
#include "platform/datetime.h"
#include "platform/layout_lock.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace varex {

namespace {

// The timetable counts its waits by one per call.
constexpr int kPerCall = 1;

bool Due(const TvarexZLauf& step, std::int64_t now) {
    return DepartureMs(step) <= now;
}

// The station stop: in the step's block, after the countdown and once the departure time has
// come, the train departs with the step's direction and speed. The next step waits the stop's
// `Halt` model minutes (counted in calls at the clock's rate), unless the train is already late
// for that step's own departure.
void TimetableStop(int z, int r, std::int64_t now) {
    const TvarexZug& t = std::as_const(ZugTab)[z];
    TvarexZLauf& step = CurrentStep(z, r);
    if (step.Block != t.Ort || CountDown(step, kPerCall) || !Due(step, now)) {
        return;
    }
    const std::int16_t load =
        Narrow<std::int16_t>(static_cast<std::int64_t>(step.Halt) * 60 / ClockRate());
    ApplyStepDrive(z, step);
    if (!AdvanceStep(z, r, 1, true, &TvarexZug::bFpl)) {
        return;
    }
    TvarexZLauf& next = CurrentStep(z, r);
    next.HaltRest = load;
    const double late = static_cast<double>(now - DepartureMs(next)) / kMsPerDay;
    if (late > kLateMargin) {
        next.HaltRest = 0;
    }
}

// The route request: left to the route choice as in a train run; otherwise, after the
// countdown and once the departure time has come, the run moves on when its route is granted
// as in a train run (queued, or set for the train already), else the refusal is shown.
void TimetableRoute(int z, int r, std::int64_t now) {
    TvarexZug& t = ZugTab[z];
    TvarexZLauf& step = CurrentStep(z, r);
    const int s = step.Code;
    if (LeftToRouteChoice(step, s)) {
        t.LaufFst = step.Code;
        return;
    }
    if (CountDown(step, kPerCall) || !Due(step, now)) {
        return;
    }
    if (GrantRunRoute(z, s, CommandSource::Fahrplan)) {
        AdvanceStep(z, r, 1, false, &TvarexZug::bFpl);
    }
}

} // namespace

std::int64_t DepartureMs(const TvarexZLauf& step) {
    TDateTime time = 0;
    if (!TryStrToTime(step.Zeit.view(), time)) {
        return 0;
    }
    return TimeOfDayMs(time);
}

std::int64_t ModelTimeOfDayMs() {
    return TimeOfDayMs(Modellzeit);
}

void TimetableStep(int Zug) {
    LayoutGuard guard(LayoutLock());
    const StepTrace trace("Fahren - Fahrplan");
    const int r = FindTrainRun(Zug);
    if (r < 0) {
        return;
    }
    TvarexZug& t = ZugTab[Zug];
    TvarexZLauf& step = CurrentStep(Zug, r);
    const std::int64_t now = ModelTimeOfDayMs();
    const std::string_view typ = step.Typ.view();
    if (typ == "Bhf") {
        TimetableStop(Zug, r, now);
    } else if (typ == "Fst") {
        TimetableRoute(Zug, r, now);
    } else if (typ == "ZN") {
        if (!CountDown(step, kPerCall) && Due(step, now)) {
            GiveTrainNumber(Zug, t.Ort, step.Bezeichnung);
            t.Pos = 0;
        }
    } else if (typ == "ZB") {
        if (!CountDown(step, kPerCall)) {
            if (Due(step, now)) {
                NumberTrainInBlock(step.Block, step.Bezeichnung, &TvarexZug::bFpl,
                                   PanelControl::lbFpl);
            }
            AdvanceStep(Zug, r, 1, false, &TvarexZug::bFpl);
        }
    } else if (typ == "RfA") {
        StartShunting(Zug, r, step.Halt / ClockRate(), &TvarexZug::bFpl);
    } else if (typ == "RfE") {
        if (!CountDown(step, kPerCall)) {
            t.bRng = 0;
            AdvanceStep(Zug, r, 1, false, &TvarexZug::bFpl);
        }
    } else if (typ == "End") {
        EndTrainRun(Zug, Stellpult.lFpl);
    }
}

} // namespace varex
