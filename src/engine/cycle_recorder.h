#pragma once
// What the control cycle tells the flight recorder (engine/flight_recorder.h) of its course: when
// it has taken the layout lock (at its start, and again after the scan's pause in simulation),
// when each of its parts begins, when it lets the lock go for the pause, and when it is done.
// Everything the window thread changed reaches the cycle only while the cycle has the lock
// given up: so the recorder notes the window thread's changes as that thread lets the lock go
// and puts them on the tape at the cycle's next taking of it, and the cycle's own changes part
// by part.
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
    // A part of the cycle begins.
    virtual void PartBegins(CyclePart part) = 0;
    // The cycle lets the lock go for the scan's pause, and has taken it again.
    virtual void Unlocking() = 0;
    virtual void Relocked() = 0;
    // The cycle is done and about to let the lock go (also after an error).
    virtual void CycleEnds() = 0;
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
