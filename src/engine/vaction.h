#pragma once
// The control thread `trdAction` and its cycle.
//
// While operation is on, one control thread runs the whole layout as a loop of stages; each
// stage runs only when its own interval has passed since it last ran. One cycle is the
// function Cycle(): tests call it directly on the manual clock; the thread body Execute() only
// loops over it while "Varex ein" is down (OperationSwitch).
//
// The cycle holds the layout lock while it runs its stages and lets it go while it sleeps.
// Every effect on a window goes through the PanelSink. While the cycle holds the lock it also
// holds the GUI thread's wake-ups (platform/wake_hold.h): the effects and repaint requests of
// the cycle wake the GUI thread once, after the lock is free.
#include "data/varexhard.h"
#include "engine/crossings.h"
#include "engine/drive.h"
#include "engine/element_occupancy.h"
#include "engine/route_passage.h"
#include "engine/trace_text.h"
#include "platform/errors.h"
#include "platform/wake_hold.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// The step added to the model clock per wall-clock second for a rate (days); any rate other
// than 2 to 5 steps like rate 1.
double ModelClockStep(int zeitfaktor);

// A crossing job slot's state one second later (the countdown of the crossing timers).
int CrossingCountdown(int state);

// The parts of one cycle, in their order, as the measurement observer (trdAction::PartMark)
// sees them begin: the watchdog and the time, the once-a-second work, the scan stage's pause in
// simulation, its input read, block passes (blocks, auxiliary and pseudo blocks), detectors,
// turnouts, tracks, crossings, LED chains, route watch, crossing test and short circuits, then
// the encoder poll, the pulse timing with the dispatcher, the key stage, the drive stage and
// the block outputs; Release as it lets the layout lock go (and wakes the GUI thread); End
// when the cycle is over.
enum class CyclePart {
    Start,
    Second,
    ScanPause,
    Inputs,
    Blocks,
    Detectors,
    Turnouts,
    Tracks,
    Crossings,
    Leds,
    Routes,
    CrossingTest,
    ShortCircuits,
    Encoder,
    Pulses,
    Keys,
    Drive,
    BlockOutputs,
    Release,
    End,
};
inline constexpr int kCycleParts = static_cast<int>(CyclePart::End) + 1;
// The part's name ("Tracks").
const char* CyclePartName(CyclePart part);

// The layout lock as the cycle holds it: with the GUI thread's wake-ups held.
using CycleLock = HeldWakesLock<std::recursive_mutex>;

class trdAction {
public:
    // Sets up the per-run state: pulse times, route-setting state, drive step, both command
    // lists empty with the gate open, the cycle counters, and shows the route state in the
    // editor's status bar. The thread itself starts with Start().
    // varex: the hardware component (the main window's one instance); it outlives the thread.
    explicit trdAction(TvarexHard& varex);
    // Waits for the thread when it still runs.
    ~trdAction();
    trdAction(const trdAction&) = delete;
    trdAction& operator=(const trdAction&) = delete;

    // Starts the thread body on its own thread, named "trdAction". onDone runs on the control
    // thread after the body has ended (the main window posts its end-of-thread handling from
    // there).
    void Start(std::function<void()> onDone);
    // Waits for the thread body to end (it ends once OperationSwitch is off).
    void Join();
    // True once the thread body has ended.
    bool Finished() const { return finished_.load(); }

    // The thread body: Begin(), cycles while OperationSwitch is on, End(). Never throws.
    void Execute();
    // The start of the thread body, before the loop.
    void Begin();
    // One cycle of the loop (steps 1 to 8) under its error handling. Never throws.
    void Cycle();
    // The end of the thread body, after the loop.
    void End();
    // Reports the error being handled (call it inside a catch block) as the cycle does: a
    // misuse of a control as "Threadfehler: " and the stage, any other error in red on lbVQ
    // with the stage, sub-stage and element, "abgw.wav", "Quittieren" enabled and the general
    // stop applied again. A stage that carries on after an error of one element uses it.
    void ReportStageError();

    // The hardware component.
    TvarexHard& Hard;

    // The coil pulse in progress (set by the dispatcher).
    TTimeStamp PulseStart;
    std::uint8_t PulseOn = 0;
    std::uint8_t PulseIsSignal = 0;
    TTimeStamp PulseEnd;
    // Drive-step counter 0 to 7; inputs are read only when it is 0.
    std::int16_t DriveStep = 0;
    // The desk keypad entry in progress.
    std::int32_t KeypadPos = 0;
    std::string KeypadText;

    // Time of day at which each interval stage last ran.
    std::int64_t ScanTime = 0;
    std::int64_t EncoderTime = 0;
    std::int64_t KeyTime = 0;
    std::int64_t DriveTime = 0;
    // Time of day at which operation started (the thread was created): the first drive stage
    // counts the trains' holds down by the time since then.
    std::int64_t StartTime = 0;

    // Observer for tests: called with every trace text as it is set ("Tasten"), every scan
    // sub-stage as "/" and its text ("/Block") and every stage routine the cycle calls, by its
    // name ("ProcessCommands", "BlockOccupied 12"), and every route routine the dispatcher calls
    // ("RouteAcceptance 2 1 12", "RouteSignalStep", "ReleaseRoute 3"). It may throw to stand for
    // a failing stage.
    std::function<void(const std::string&)> Probe;
    // Observer for measurements: called as each part of the cycle begins, and with End when the
    // cycle is over (also after an error). Stages that do not run are not announced.
    std::function<void(CyclePart)> PartMark;
    // The scan's track stage and route watch, as they run scan after scan (for measurements).
    const TTrackScan& TrackScan() const { return trackScan_; }
    const TTurnoutScan& TurnoutScan() const { return turnoutScan_; }
    const TRouteWatch& RouteWatch() const { return routeWatch_; }
    // Blocks the block scan has handled (not passed over) in this run (for measurements).
    std::uint64_t BlocksHandled() const { return blocksHandled_; }

    // Shows or hides "WL" (the turnouts of a route being switched). The GUI is told only of a
    // change: the route setting asks for it at each of its steps.
    void ShowTurnoutSwitching(bool visible);

private:
    void RunCycle(CycleLock& lock);
    void OnceASecond(int second);
    void ScanStage(CycleLock& lock, std::int64_t now);
    void ScanBlocksAndDetectors();
    void PulseTiming();
    void DriveFrame(std::int64_t elapsed);
    void ReportError();
    void Trace(TTraceText::Literal text);
    void TraceSub(TTraceText::Literal text);
    void Call(const char* name);
    void Mark(CyclePart part) {
        if (PartMark) {
            PartMark(part);
        }
    }
    bool AnyDetector(int block);
    // Block i with its block input: handled, or passed over when it was left free with nothing
    // to do and nothing it reads has changed since.
    void ScanBlock(int i, bool input, TvarexHard& leds);
    // Block i's handling, and what it leaves to be seen.
    void HandleBlock(int i, bool input, TvarexHard& leds);

    // What the block scan saw of a block, as of BlockTab's count `writes` of the block's write
    // accesses. Sixteen bytes: the scan reads it for every block in every cycle.
    struct BlockSeen {
        const ImageByte* led = nullptr; // BLed's image byte; null: an LED SetLed passes over
        std::uint32_t writes = 0;
        std::int16_t detector = 0;      // the first detector it reads (moreDetectors_: the others)
        std::uint8_t detectorCount = 0; // how many it reads
        bool quiet : 1 = false;         // free, and its free handling had nothing left to do
        bool auxiliary : 1 = false;     // HBlock not 0 (pseudo blocks are handled only then)
        bool known : 1 = false;         // read at all
    };
    static_assert(sizeof(BlockSeen) <= 16);

    std::thread thread_;
    std::atomic<bool> finished_{false};
    TTurnoutScan turnoutScan_;         // stage "Weiche", scan after scan
    TTrackScan trackScan_;             // stage "Gleise", scan after scan
    TCrossingScan crossingScan_;       // stage "BahnUG", scan after scan
    TCrossingTest crossingTest_;       // stage "BahnUG-Test", scan after scan
    TRestingTrains restingTrains_;     // drive stage, stage after stage
    TShownColours shownColours_;       // drive stage, stage after stage
    TRouteWatch routeWatch_;           // stage "Fahrstrassen", scan after scan
    bool driveRan_ = false;            // the drive stage has run in this run
    bool loopPause_ = false;           // the loop's pause is taken with the scan's (Execute)
    bool scanPaused_ = false;          // the scan of the last cycle paused (simulation)
    std::vector<BlockSeen> blockSeen_; // per block 0 .. 600
    // Per block, the detectors it reads after the first one.
    std::vector<std::array<std::int16_t, 7>> moreDetectors_;
    std::uint32_t blockTable_ = 0; // BlockTab's whole-table count then
    const TvarexHard* blockLeds_ = nullptr;
    std::uint64_t blocksHandled_ = 0;
    int wlColor_ = -1;   // font colour last shown on lbWL
    int wlVisible_ = -1; // lbWL's visibility last shown (-1: none shown in this run)
};

} // namespace varex
