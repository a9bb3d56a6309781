#pragma once
// What the stages of the control cycle share with the cycle from one cycle to the next: the
// hardware component, the coil pulse in progress, the drive step, the desk keypad entry, the
// observer of the tests and the cycle's error report. The control thread (vaction.h) is one;
// the stages take it as this, never the thread itself: the cycle calls the stages in order, and
// no stage reaches back into the cycle.
//
// Control thread, layout lock held.
#include "data/varexhard.h"
#include "engine/trace_text.h"
#include "platform/errors.h"

#include <cstdint>
#include <functional>
#include <string>

namespace varex {

// A time stamp: milliseconds of the day and a day number. Only the milliseconds take part in
// any comparison.
struct TTimeStamp {
    std::int32_t Time = 0;
    std::int32_t Date = 0;
};

// The time of day now, from the program's clock.
TTimeStamp ReadTimeStamp();

// Misuse of a control: reported by the cycle as "Threadfehler: " and the stage, in a message
// box.
class EInvalidOperation : public VarexError {
public:
    using VarexError::VarexError;
};

class TThreadState {
public:
    // hard: the hardware component (the main window's one instance); it outlives the thread.
    explicit TThreadState(TvarexHard& hard) : Hard(hard) {}
    TThreadState(const TThreadState&) = delete;
    TThreadState& operator=(const TThreadState&) = delete;

    // The hardware component.
    TvarexHard& Hard;

    // The coil pulse in progress (set by the dispatcher's turnout, signal and crossing steps).
    TTimeStamp PulseStart;
    std::uint8_t PulseOn = 0;
    std::uint8_t PulseIsSignal = 0;
    TTimeStamp PulseEnd;
    // Drive-step counter 0 to 7; inputs are read only when it is 0.
    std::int16_t DriveStep = 0;
    // The desk keypad entry in progress.
    std::int32_t KeypadPos = 0;
    std::string KeypadText;

    // Observer for tests: called with every trace text as it is set ("Tasten"), every scan
    // sub-stage as "/" and its text ("/Block") and every stage routine the cycle calls, by its
    // name ("ProcessCommands", "BlockOccupied 12"), and every route routine the dispatcher calls
    // ("RouteAcceptance 2 1 12", "RouteSignalStep", "ReleaseRoute 3"). It may throw to stand for
    // a failing stage.
    std::function<void(const std::string&)> Probe;
    // The step (TraceText), the scan's sub-stage (TraceSubText, told to the observer as "/" and
    // its text) and a routine about to be called, for the error report and the observer.
    void Trace(TTraceText::Literal text);
    void TraceSub(TTraceText::Literal text);
    void Call(const char* name);

    // Shows or hides "WL" (the turnouts of a route being switched). The GUI is told only of a
    // change: the route setting asks for it at each of its steps.
    void ShowTurnoutSwitching(bool visible);

    // Reports the error being handled (call it inside a catch block) as the cycle does: a
    // misuse of a control as "Threadfehler: " and the stage, any other error in red on lbVQ
    // with the stage, sub-stage and element, "abgw.wav", "Quittieren" enabled and the general
    // stop applied again. A stage that carries on after an error of one element uses it.
    void ReportStageError();
    // The red report of any other error (ReportStageError without the misuse case).
    void ReportError();

protected:
    int wlVisible_ = -1; // lbWL's visibility last shown (-1: none shown in this run)
};

} // namespace varex
