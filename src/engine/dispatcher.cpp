#include "engine/dispatcher.h"

#include "engine/command_list.h"
#include "engine/crossings.h"
#include "engine/engine_state.h"
#include "engine/route_release.h"
#include "engine/route_setting.h"
#include "engine/signals.h"
#include "engine/thread_state.h"
#include "engine/turnouts.h"
#include "platform/convert.h"

namespace varex {

namespace {

// Tells the thread's observer about a routine of another unit that the pass calls.
void Announce(TThreadState& thread, const std::string& call) {
    if (thread.Probe) {
        thread.Probe(call);
    }
}

void Execute(TThreadState& thread, int art, int zustand, int nummer) {
    switch (art) {
    case CmdTurnout:
        if (zustand == 1) {
            SwitchTurnoutCoil1(thread, nummer, "", false);
        } else if (zustand == 2) {
            SwitchTurnoutCoil2(thread, nummer, "", false);
        }
        break;
    case CmdSetRoute:
        Announce(thread, "RouteAcceptance " + IntToStr(art) + " " + IntToStr(zustand) + " " +
                             IntToStr(nummer));
        RouteAcceptance(thread, art, zustand, nummer);
        break;
    case CmdSignal:
        if (zustand >= 0 && zustand <= 12) {
            SetSignalAspect(thread, zustand, nummer);
        }
        break;
    case CmdReleaseRoute:
        Announce(thread, "ReleaseRoute " + IntToStr(nummer));
        ReleaseRoute(nummer);
        break;
    case CmdCancelRoute:
        Announce(thread, "CancelRoute " + IntToStr(nummer));
        CancelRoute(nummer);
        break;
    case CmdCrossing:
        StartCrossingJob(nummer, zustand == 2 ? 5 : 15);
        break;
    default:
        // An empty list, or a kind without an action: nothing.
        break;
    }
}

void Pass(TThreadState& thread) {
    for (TCrossingJob& job : CrossingJobs) {
        if (job.BahnUG < 0) {
            continue;
        }
        TraceNummer = job.BahnUG;
        try {
            CrossingStep(thread, job);
        } catch (...) {
            job = TCrossingJob{};
            throw;
        }
        if (thread.PulseOn != 0) {
            return;
        }
    }
    if (CurrentRoute >= 0) {
        TraceNummer = CurrentRoute;
        if (TurnoutStep > 0) {
            Announce(thread, "RouteTurnoutStep");
            RouteTurnoutStep(thread);
        } else {
            Announce(thread, "RouteSignalStep");
            RouteSignalStep(thread);
        }
        return;
    }
    int art = 0;
    int zustand = 0;
    int nummer = 0;
    PopCommand(art, zustand, nummer);
    if (art != 0) {
        TraceNummer = nummer;
    }
    Execute(thread, art, zustand, nummer);
}

} // namespace

void ProcessCommands(TThreadState& thread) {
    Pass(thread);
    TraceNummer = 0;
}

} // namespace varex
