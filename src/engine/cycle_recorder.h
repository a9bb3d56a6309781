#pragma once
// What the control cycle tells the flight recorder (engine/flight_recorder.h) of its course: when
// it has taken the layout lock (at its start, and again after the scan's pause in simulation),
// when each of its parts begins, when it lets the lock go for the pause, and when it is done.
// Everything the window thread changed reaches the cycle only while the cycle has the lock
// given up: so the recorder takes the window thread's changes at each taking of the lock, and
// the cycle's own changes part by part.
//
// Control thread; the lock calls with the layout lock held.
#include "engine/cycle_part.h"

#include <string>
#include <string_view>

namespace varex {

class TCycleRecorder {
public:
    virtual ~TCycleRecorder() = default;
    // The cycle has taken the layout lock at its start (before anything of it runs).
    virtual void CycleBegins() = 0;
    // A part of the cycle begins. Kept here, without a call: the recorder takes the parts begun
    // when it next notes anything (at the latest as the cycle lets the lock go), in their order,
    // so that what it writes is as if it had been told at once. Most parts note nothing.
    void PartBegins(CyclePart part) {
        if (begun_ == kPartsKept) {
            PartsFull();
            if (begun_ == kPartsKept) {
                return; // (a recorder that took none: the part goes untold)
            }
        }
        parts_[begun_++] = part;
    }
    // The cycle lets the lock go for the scan's pause, and has taken it again.
    virtual void Unlocking() = 0;
    virtual void Relocked() = 0;
    // The cycle is done and about to let the lock go (also after an error).
    virtual void CycleEnds() = 0;

protected:
    static constexpr int kPartsKept = 2 * kCycleParts;
    // Whether parts have begun that the recorder has not taken yet.
    bool PartsBegun() const { return taken_ != begun_; }
    // The next part begun and not yet taken (PartsBegun() holds).
    CyclePart TakePart() { return parts_[taken_++]; }
    // Forgets the parts begun (all of them taken, or none to be noted).
    void ForgetParts() { begun_ = taken_ = 0; }
    // The room for the parts is full: the recorder takes them now (ForgetParts at the end).
    virtual void PartsFull() = 0;

private:
    CyclePart parts_[kPartsKept]{};
    int begun_ = 0;
    int taken_ = 0;
};

// The cycle's own state as the recorder takes it into its pictures and a replay gives it back
// (the control thread, trdAction, is one).
class TCycleStateIo {
public:
    virtual ~TCycleStateIo() = default;
    virtual std::string SaveCycleState() const = 0;
    virtual void LoadCycleState(std::string_view bytes) = 0;
};

} // namespace varex
