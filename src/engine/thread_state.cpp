/*
 * Keeps track of the step the control thread is in and turns it into an error report when a stage
 * throws. The stage and sub-stage texts are stored as the work proceeds and, with TraceNummer,
 * name the place of the failure.
 */
#include "engine/thread_state.h"

#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "platform/clock.h"
#include "platform/convert.h"

#include <cmath>

namespace varex {

namespace {

// Days from 0001-01-01 to 1899-12-30, the origin of the day numbers of a time stamp.
constexpr std::int32_t kDateDelta = 693594;

} // namespace

TTimeStamp ReadTimeStamp() {
    Clock& clock = GetClock();
    TTimeStamp stamp;
    stamp.Time = static_cast<std::int32_t>(clock.TimeOfDayMs());
    stamp.Date = static_cast<std::int32_t>(std::floor(clock.Now())) + kDateDelta + 1;
    return stamp;
}

void TThreadState::Trace(TTraceText::Literal text) {
    TraceText = text;
    if (Probe) {
        Probe(std::string(text.view));
    }
}

// The slash lets a probe tell a sub-stage from a stage.
void TThreadState::TraceSub(TTraceText::Literal text) {
    TraceSubText = text;
    if (Probe) {
        Probe("/" + std::string(text.view));
    }
}

void TThreadState::Call(const char* name) {
    if (Probe) {
        Probe(name);
    }
}

// The label is touched only on a change, so switching it elsewhere would leave wlVisible_ out of
// step.
void TThreadState::ShowTurnoutSwitching(bool visible) {
    if (wlVisible_ != static_cast<int>(visible)) {
        wlVisible_ = visible ? 1 : 0;
        GetPanelSink().SetVisible(PanelControl::lbWL, visible);
    }
}

// Call this only inside a catch handler: the bare throw raises the current exception again to sort
// it by type, and without one the program terminates. EInvalidOperation just shows a message,
// leaving the trace as it is.
void TThreadState::ReportStageError() {
    try {
        throw;
    } catch (const EInvalidOperation&) {
        GetPanelSink().ShowError("Threadfehler: " + TraceText.str());
    } catch (...) {
        ReportError();
    }
}

void TThreadState::ReportError() {
    PanelSink& sink = GetPanelSink();
    sink.SetFontColor(PanelControl::lbVQ, PanelColor::Red);
    const std::string text =
        "Fehler: " + TraceText.str() + TraceSubText.str() + " Nummer " + IntToStr(TraceNummer);
    sink.SetText(PanelControl::lbVQ, text);
    sink.Record({.kind = EngineRecord::Kind::Fault, .line = text});
    sink.PlaySound("abgw.wav");
    sink.SetEnabled(PanelControl::btnQuit, true);
    sink.RunHandler(PanelHandler::btnNotHaltClick);
    // The report is made; a later error must not carry this one's sub-stage and element.
    TraceSubText.clear();
    TraceNummer = 0;
}

} // namespace varex
