#pragma once
// Level crossings: the five job slots (CrossingJobs, engine_state.h), the crossing test of the
// scan, which notices trains approaching, reaching and leaving each crossing and files a closing
// (state 15) or an opening job (state 5) for it, and the crossing sequences, which the
// dispatcher steps.
//
// A job's state: 15 close requested; 14 to 10 warning (counted down once a second by the
// cycle); 9 warning over; 8, 7 barriers lowering; 6 lowering over; 5 open requested; 4 to 1
// barriers rising; 0 opening over. The dispatcher acts on 15, 9, 6, 5 and 0. A crossing's
// protection state `Sicher`: 0 open, 1 warning, 3 lowering, 4 closed, 5 rising or held closed
// by its group (the panel's blink timer writes 2 and 6 as the blink phases of 1 and 5).
//
// Control thread, layout lock held.
#include "engine/engine_state.h"
#include "engine/memory.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varex {

class TThreadState;

// Whether a slot holds a job for the crossing.
bool CrossingHasJob(int BahnUG);
// Puts a job (crossing index, start state) into the first free slot, in slot order; false when
// every slot is busy (the job is lost). A crossing index outside BahnUGTab raises RangeError
// before any slot is written.
bool StartCrossingJob(int BahnUG, int State);

// Stage "BahnUG-Test", for every crossing: the approach mark `Anr` from the approach triggers,
// then a closing job while the crossing is open (or held by its group) and a closing trigger is
// reached, and an opening job while it is not open and an opening trigger is reached. The
// triggers of the train's direction in the crossing's own block are used. A crossing that
// already holds a job slot gets no further job. A crossing whose data raise an error does not
// keep the others from being tested; the first error is raised at the end, with TraceNummer
// naming its crossing.
void TestCrossings();

// The stage "BahnUG-Test" of one control thread, run scan after scan: the same effects as
// TestCrossings, but a crossing is passed over while nothing its test reads has changed: its
// record (BahnUGTab's write generation), its block and trigger blocks (BlockTab's write counts)
// and whether its trigger detectors report occupied (the test then has nothing to do: its
// approach mark is already set as the triggers ask). A crossing with a trigger that could start a
// job, or whose test raised an error, is tested in every scan; every crossing after a write to
// either table as a whole and after a change of the crossing count.
class TCrossingTest {
public:
    TCrossingTest();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    void Run();
    // Crossings tested in the last scan (for tests and measurements).
    int Handled() const { return handled_; }

    // What the test of a crossing read, when the same reads could do nothing.
    struct Seen {
        std::array<std::int16_t, 7> blocks{}; // its block and the trigger blocks (0: none)
        std::array<std::uint32_t, 7> writes{};
        std::array<std::int16_t, 3> detectors{}; // the trigger detectors (0: none)
        std::uint8_t reached = 0;                // bit k: detector k reported occupied
        bool quiet = false;
    };

private:
    TMemory memory_;
    std::vector<Seen> seen_; // per crossing
    int handled_ = 0;
};

// The dispatcher's step for a slot that holds a job, by its state (other states are left to the
// countdown): close requested (warning LEDs, the barrier's closing coil, the group's leader held
// closed), warning over, lowering over, open requested (the barrier's opening coil, unless the
// group holds the crossing closed) and opening over. The barrier outputs are turnout coils
// (`Wzu`, `Wauf`), thrown with the turnout switching, so a barrier pulse is recorded in the
// thread's pulse state like a turnout pulse.
void CrossingStep(TThreadState& thread, TCrossingJob& job);

} // namespace varex
