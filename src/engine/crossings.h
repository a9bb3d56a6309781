#pragma once
// Level crossings: the five job slots (CrossingJobs, engine_state.h) and the crossing test of
// the scan, which notices trains approaching, reaching and leaving each crossing and files a
// closing (state 15) or an opening job (state 5) for it.
//
// Control thread, layout lock held.
namespace varex {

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

} // namespace varex
