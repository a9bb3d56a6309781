#pragma once
// The operator's actions that a day of operation repeats over and over, each done on the whole
// program (support/app/sample_program.h) the way a user does it: typed on the main window's
// keyboard, the buttons under the command line pressed, push buttons of the desk pressed, the
// cab's switches clicked. Each action waits (on the stepped clock) until the program has done
// what it asked for, and checks that it did, so that a test repeating it watches the program
// at work and not at rest. For the tests and the benchmark that watch the memory over many
// repetitions.
#include <string>

namespace varex::test {

class SampleProgram;

enum class Action {
    // "WU,10W1" typed and "Verarbeiten": turnout 1 thrown.
    Accepted,
    // "FA,20N1" typed and "Verarbeiten" while no route ends at 20N1: "  abgewiesen".
    Refused,
    // "WHU,10W1" typed and "Verarbeiten" (a counted release: "ZW" counts on), then "Abbrechen".
    CountedCancelled,
    // "SBE,10N2" typed and taken back with Backspace, key by key.
    TypedErased,
    // The push buttons 20 and 21 pressed together (the desk's command "WU,10W3": turnout 3
    // thrown, without "KF1"/"KF2") and let go.
    PushButton,
    // "10N4.20N1" typed and "Verarbeiten"; once the route is set, "FA,20N1" with "KF1" and
    // "KF2": released. (The level crossing on it has a closing trigger of its own here, so
    // that the route does not wait for its warning time.)
    RouteSetReleased,
    // One step of a train run: train 1 runs a pair of runs that give it the number of the other
    // one in turn (one step a second, while "Rte." is on for it); the action waits for the next
    // step.
    TrainRunStep,
};

inline constexpr Action kActions[] = {
    Action::Accepted,   Action::Refused,          Action::CountedCancelled, Action::TypedErased,
    Action::PushButton, Action::RouteSetReleased, Action::TrainRunStep};

// The action's name in reports ("accepted command").
const char* ActionName(Action action);
// The action's name in the names of tests ("Accepted").
const char* ActionTag(Action action);

class OperatorActions {
public:
    explicit OperatorActions(SampleProgram& program) : program_(program) {}

    // The program started as after the README's "Try it" (the sample's card counts in the
    // configuration, the sample loaded with "A&lles laden", operation on in simulation), with
    // coil pulses and pauses of 20 ms and a key interval of 20 ms in the configuration, so that
    // a route is set in half a second of the layout's time and a push-button command runs in a
    // fifth; the desk's push-button command and the train runs of the actions added, the level
    // crossing given a closing trigger (track 4's block, which stays free). "" when it went so,
    // else what did not.
    std::string Start();

    // Does one action and waits until the program has done it; deferred deletes are then run,
    // as the program's event loop runs them. "" when it went as it should, else what differed.
    std::string Do(Action action);

private:
    std::string Accepted();
    std::string Refused();
    std::string CountedCancelled();
    std::string TypedErased();
    std::string PushButton();
    std::string RouteSetReleased();
    std::string TrainRunStep();

    void Type(const std::string& text);
    // Until the control thread has worked off every command and route request (limit: layout
    // time). The crossing's opening after a route's release goes on by itself.
    bool Settle(std::int64_t limitMs = 10000);
    std::string Line() const;
    std::string Reply() const;

    SampleProgram& program_;
    bool runOn_ = false;
};

} // namespace varex::test
