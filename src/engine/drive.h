#pragma once
// The drive stage: moves every train of the train list. Per train it works out the target
// speed, lets the train-run and timetable interpreters take their step once a second, decides
// whether the train must stop or creep (stop and brake detectors, the signal ahead, holds and
// direction changes), ramps the actual speed towards the target, turns it into a speed step
// 0 .. 15 and a direction for every block the train occupies or has announced (dithered
// between two neighbouring steps over the eight drive steps), keeps the blocks' train fields,
// follows the train's head from block to block (reversing where its block list says so), asks
// for its next route and keeps the train list and the cab's displays up to date. The cycle
// writes the block outputs after it (vaction.cpp).
//
// Faults of the data of one train end that train's pass only: the error is reported naming
// the train, the train's blocks are switched off, and the stage goes on with the next train.
//
// Control thread with the layout lock held.
#include "data/block_tab.h"
#include "data/zug_tab.h"
#include "engine/memory.h"
#include "platform/checked.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varex {

class TThreadState;

// The speed step of drive value sp: y := (sp + 400)^2 div 2140, step := y div 80 + 1 (at most
// 15), fine := (y mod 80) div 10. A moving train's block gets `step` while the drive step is
// below fine and step - 1 otherwise.
struct TSpeedStep {
    int step = 0;
    int fine = 0;
};
TSpeedStep SpeedStepOf(std::int64_t sp);

// The ramp factors 100 div FahrIntervall and 200 div FahrIntervall, each at least 1, computed
// once at the start of a run (DriveStart); a later change of FahrIntervall changes how often
// the stage runs, not the factors.
int RampFactor100();
int RampFactor200();
// The factors themselves, as the start of the run computed them.
extern int DriveFactor100;
extern int DriveFactor200;

// The start of a run: the ramp factors, and the displays and list cells shown again whole.
void DriveStart(TThreadState& thread);

// The train list's drive mark (`grdZug` column 2) per train, as the train's row shows it: 0
// nothing written (the window's new row is empty), 'x' the train moves, ' ' it does not. The
// stage writes it with the cell, in the train's block pass (after the window rebuilt its list
// it writes the cell again, the same mark); the window forgets a train's mark when it drops the
// train's row (ForgetTrainMark). Recorded with the cycle's values, so that a replay shows the
// marks the operator saw, from its first cycle on.
extern CheckedArray<char, 1, MaxZuege> TrainMarks;
// Train z's mark as its cell's text ("" for none).
std::string TrainMarkText(int z);
// The window has dropped train z's row, and its mark with it (takes the layout lock).
void ForgetTrainMark(int z);
// What the drive stage of one control thread knows of the listed trains, stage after stage: a
// train whose pass had nothing to do (standing nowhere, inactive, or at rest: its speed and
// target at the minimum, held) is passed over while its record and the record of its block are
// as that pass left them (ZugTab's and BlockTab's write counts), unless it is the cab's train or
// a second has passed and it runs a train run or the timetable. Every train is passed over
// anew after a write to either table as a whole.
class TRestingTrains {
public:
    TRestingTrains();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    // Trains passed over in the last stage (for tests and measurements).
    int Passed() const { return passed_; }

    // The stage's use (drive.cpp). PassOver tells a train passed over whether it runs a train
    // run (route) or the timetable.
    void Begin();
    bool PassOver(int z, bool& route, bool& timetable);
    void Rest(int z, const TvarexZug& zug);
    void Forget(int z);

private:
    struct Seen {
        std::uint32_t zugWrites = 0;
        std::uint32_t ortWrites = 0;
        std::int16_t ort = 0; // its block then (0: standing nowhere)
        bool quiet = false;
        bool route = false;     // bRoute set
        bool timetable = false; // bFpl set
    };
    TMemory memory_;
    std::vector<Seen> seen_; // per train 0 .. 400
    int passed_ = 0;
};

// What the drive stage of one control thread knows of the train-number colour its block
// symbols show: a block whose detail symbol a pass found showing the record's colour (ZugStat)
// is not looked up again while the block's record is unchanged (BlockTab's write count) and no
// block symbol has been put in or freed (the symbol arrays' generations). Whatever else sets a
// symbol's colour opens the block's record for writing or puts in a new symbol. Everything is
// looked up anew after a write to the block table as a whole.
class TShownColours {
public:
    TShownColours();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    // The stage's use (drive.cpp): Begin once per stage, before the trains' passes.
    void Begin();
    // Whether block b's detail symbol is known to show its record's colour.
    bool Shown(int b) const;
    // Block b's detail symbol shows its record's colour now.
    void Note(int b);

private:
    TMemory memory_;
    KeptElementWrites<TBlockTab> writes_; // per block: its write count then
};

// One run of the stage; elapsed is the time in ms since the stage last ran (since the start
// of operation for the first run), by which the trains' holds are counted down. With resting
// given, trains with nothing to do are passed over (see TRestingTrains); without, every listed
// train has its pass. With colours given, a block's symbol is looked up only when it may not
// show the record's train-number colour (see TShownColours).
void DriveStage(TThreadState& thread, std::int64_t elapsed, TRestingTrains* resting = nullptr,
                TShownColours* colours = nullptr);
// A block whose short-circuit input is set (`BlockKZ` 1) stays off: its drive is switched off
// in the output image until the short circuit is gone. Run before the block outputs are
// written.
void KeepShortedBlocksOff();

} // namespace varex
