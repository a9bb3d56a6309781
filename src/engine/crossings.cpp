#include "engine/crossings.h"

#include "data/varexallg.h"
#include "engine/engine_state.h"
#include "platform/errors.h"

#include <exception>

namespace varex {

namespace {

// The trigger fields of one direction: block, auxiliary block (a block number as well) and
// detector, for approach, closing and opening.
struct TriggerSet {
    int approach[3];
    int close[3];
    int open[3];
};

TriggerSet Triggers(const TvarexBahnUG& u, bool backward) {
    if (backward) {
        return {{u.ABlockR, u.AHBlockR, u.AMelderR},
                {u.ZuBlockR, u.ZuHBlockR, u.ZuMelderR},
                {u.AufBlockR, u.AufHBlockR, u.AufMelderR}};
    }
    return {{u.ABlock, u.AHBlock, u.AMelder},
            {u.ZuBlock, u.ZuHBlock, u.ZuMelder},
            {u.AufBlock, u.AufHBlock, u.AufMelder}};
}

// A trigger block is reached when it is occupied and reserved by a route; a trigger detector
// when it reports occupied. Fields of 0 or less are not used. Every field is read (and its
// number checked), also after one has been found reached.
bool Reached(const int (&fields)[3]) {
    bool reached = false;
    for (int k = 0; k < 2; ++k) {
        if (fields[k] > 0 && (BlockTab[fields[k]].Stat & 3) == 3) {
            reached = true;
        }
    }
    if (fields[2] > 0 && MelderTab[fields[2]].Belegt != 0) {
        reached = true;
    }
    return reached;
}

void TestCrossing(int i) {
    TvarexBahnUG& u = BahnUGTab[i];
    const bool backward = u.Block > 0 && BlockTab[u.Block].ZugRi >= 2;
    const TriggerSet t = Triggers(u, backward);
    const bool approach = Reached(t.approach);
    const bool close = Reached(t.close);
    const bool open = Reached(t.open);
    if (u.Anr == 0 && approach) {
        u.Anr = 1;
    }
    if ((u.Sicher == 0 || u.Sicher == 5 || u.Sicher == 6) && close && !CrossingHasJob(i)) {
        StartCrossingJob(i, 15);
    }
    if (u.Sicher > 0 && open && !CrossingHasJob(i)) {
        StartCrossingJob(i, 5);
    }
}

} // namespace

bool CrossingHasJob(int BahnUG) {
    for (const TCrossingJob& job : CrossingJobs) {
        if (job.BahnUG == BahnUG) {
            return true;
        }
    }
    return false;
}

bool StartCrossingJob(int BahnUG, int State) {
    if (!BahnUGTab.InRange(BahnUG)) {
        throw RangeError();
    }
    for (TCrossingJob& job : CrossingJobs) {
        if (job.BahnUG < 0) {
            job.BahnUG = BahnUG;
            job.State = State;
            return true;
        }
    }
    return false;
}

void TestCrossings() {
    std::exception_ptr first;
    std::int32_t firstNummer = 0;
    for (int i = 0; i < AnzBahnUG; ++i) {
        TraceNummer = i;
        try {
            TestCrossing(i);
        } catch (...) {
            if (!first) {
                first = std::current_exception();
                firstNummer = i;
            }
        }
    }
    if (first) {
        TraceNummer = firstNummer;
        std::rethrow_exception(first);
    }
}

} // namespace varex
