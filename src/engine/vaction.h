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
#include "engine/cycle_part.h"
#include "engine/cycle_recorder.h"
#include "engine/thread_state.h"
#include "platform/layout_lock.h"
#include "platform/wake_hold.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace varex {

class TTrackScan;
class TTurnoutScan;
class TRouteWatch;
class TTrustLimit;

// The step added to the model clock per wall-clock second for a rate (days); any rate other
// than 2 to 5 steps like rate 1.
double ModelClockStep(int zeitfaktor);

// A crossing job slot's state one second later (the countdown of the crossing timers).
int CrossingCountdown(int state);

// The layout lock as the cycle holds it: with the GUI thread's wake-ups held.
using CycleLock = HeldWakesLock<TLayoutLock>;

// The thread is the stages' thread state (thread_state.h): the stages it calls take that.
class trdAction : public TThreadState, public TCycleStateIo {
public:
    // Sets up the per-run state: pulse times, route-setting state, drive step, both command
    // lists empty with the gate open, the cycle counters, and shows the route state in the
    // editor's status bar. The thread itself starts with Start().
    // varex: the hardware component (the main window's one instance); it outlives the thread.
    explicit trdAction(TvarexHard& varex);
    // Waits for the thread when it still runs.
    ~trdAction();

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

    // Time of day at which each interval stage last ran.
    std::int64_t ScanTime = 0;
    std::int64_t EncoderTime = 0;
    std::int64_t KeyTime = 0;
    std::int64_t DriveTime = 0;
    // Time of day at which operation started (the thread was created): the first drive stage
    // counts the trains' holds down by the time since then.
    std::int64_t StartTime = 0;

    // The flight recorder (engine/cycle_recorder.h), while one records or replays this thread's
    // cycles (null: none). Set before the thread starts; it outlives the thread.
    TCycleRecorder* Recorder = nullptr;
    // The cycle's own state as bytes (the stages' interval times, the pulse in progress, the drive
    // step, the keypad entry, what the cycle last showed) and back; the memories are not in it (a
    // thread given a state starts them afresh). LoadCycleState raises ByteCodecError for bytes
    // that are not such a state, before anything changes.
    std::string SaveCycleState() const override;
    void LoadCycleState(std::string_view bytes) override;

    // Observer for measurements: called as each part of the cycle begins, and with End when the
    // cycle is over (also after an error). Stages that do not run are not announced.
    std::function<void(CyclePart)> PartMark;
    // The scan's track stage and route watch, as they run scan after scan (for measurements).
    const TTrackScan& TrackScan() const;
    const TTurnoutScan& TurnoutScan() const;
    const TRouteWatch& RouteWatch() const;
    // Blocks the block scan has handled (not passed over) in this run (for measurements).
    std::uint64_t BlocksHandled() const;
    // How long the memories are trusted, and which forgot when (for tests and measurements).
    const TTrustLimit& TrustLimit() const;

private:
    // The stages' memories, kept from one cycle to the next (vaction.cpp).
    struct Memories;

    void RunCycle(CycleLock& lock);
    void OnceASecond(int second);
    void ScanStage(CycleLock& lock, std::int64_t now);
    void PulseTiming();
    void DriveFrame(std::int64_t elapsed);
    void Mark(CyclePart part);

    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::unique_ptr<Memories> memories_;
    bool driveRan_ = false;   // the drive stage has run in this run
    bool loopPause_ = false;  // the loop's pause is taken with the scan's (Execute)
    bool scanPaused_ = false; // the scan of the last cycle paused (simulation)
    int wlColor_ = -1;        // font colour last shown on lbWL
};

} // namespace varex
