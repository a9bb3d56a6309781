#include "engine/crossings.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/melder_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/engine_state.h"
#include "engine/turnouts.h"
#include "platform/errors.h"
#include "symbols/bahnug.h"
#include "symbols/symbol_arrays.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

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

bool DetectorReached(int d) {
    return std::as_const(MelderTab)[d].Belegt != 0;
}

// A trigger block is reached when it is occupied and reserved by a route; a trigger detector
// when it reports occupied. Fields of 0 or less are not used. Every field is read (and its
// number checked), also after one has been found reached.
bool Reached(const int (&fields)[3]) {
    bool reached = false;
    for (int k = 0; k < 2; ++k) {
        if (fields[k] > 0 && (std::as_const(BlockTab)[fields[k]].Stat & 3) == 3) {
            reached = true;
        }
    }
    if (fields[2] > 0 && DetectorReached(fields[2])) {
        reached = true;
    }
    return reached;
}

// Tests crossing i. When `seen` is given, it is told what the test read if the same reads could
// do nothing in the next test: no trigger that could start a job.
void TestCrossing(int i, TCrossingTest::Seen* seen = nullptr) {
    // Read through the const table: the crossing stages take a write access as a change.
    const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
    const bool backward = u.Block > 0 && std::as_const(BlockTab)[u.Block].ZugRi >= 2;
    const TriggerSet t = Triggers(u, backward);
    const bool approach = Reached(t.approach);
    const bool close = Reached(t.close);
    const bool open = Reached(t.open);
    const bool mark = u.Anr == 0 && approach;
    const bool closing = (u.Sicher == 0 || u.Sicher == 5 || u.Sicher == 6) && close;
    const bool opening = u.Sicher > 0 && open;
    if (mark) {
        BahnUGTab[i].Anr = 1;
    }
    if (closing && !CrossingHasJob(i)) {
        StartCrossingJob(i, 15);
    }
    if (opening && !CrossingHasJob(i)) {
        StartCrossingJob(i, 5);
    }
    // A test with the same reads again: the mark stays as it is now, no job is started.
    if (seen == nullptr || closing || opening) {
        return;
    }
    const int blocks[7] = {u.Block,    t.approach[0], t.approach[1], t.close[0],
                           t.close[1], t.open[0],     t.open[1]};
    for (std::size_t k = 0; k < 7; ++k) {
        const int b = blocks[k] > 0 ? blocks[k] : 0;
        seen->blocks[k] = static_cast<std::int16_t>(b);
        seen->writes[k] = b > 0 ? BlockTab.Writes(b) : 0;
    }
    const int detectors[3] = {t.approach[2], t.close[2], t.open[2]};
    seen->reached = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const int d = detectors[k] > 0 ? detectors[k] : 0;
        seen->detectors[k] = static_cast<std::int16_t>(d);
        if (d > 0 && DetectorReached(d)) {
            seen->reached = static_cast<std::uint8_t>(seen->reached | (1U << k));
        }
    }
    seen->quiet = true;
}

// Whether nothing the test of a crossing read has changed since (see TestCrossing).
bool Unchanged(const TCrossingTest::Seen& seen) {
    for (std::size_t k = 0; k < 7; ++k) {
        if (seen.blocks[k] > 0 && BlockTab.Writes(seen.blocks[k]) != seen.writes[k]) {
            return false;
        }
    }
    std::uint8_t reached = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (seen.detectors[k] > 0 && DetectorReached(seen.detectors[k])) {
            reached = static_cast<std::uint8_t>(reached | (1U << k));
        }
    }
    return reached == seen.reached;
}

// The crossing's protection state in its record and both symbols, which draw the barriers from
// it.
void SetCrossingState(int c, int state) {
    TvarexBahnUG& u = BahnUGTab[c];
    TBahnUG& detail = SymBahnUG.At(c);
    TBahnUGB& overview = SymBahnUGB.At(c);
    u.Sicher = static_cast<std::int16_t>(state);
    detail.Sicher = state;
    overview.Sicher = state;
    detail.Refresh();
    overview.Refresh();
}

void EndJob(TCrossingJob& job) {
    job = TCrossingJob{};
}

// A barrier output: the turnout is taken as not lying, so that it is always pulsed, with the
// coil asked for (exchanged for a turnout whose connections are swapped).
void ThrowBarrier(TThreadState& thread, int weiche, bool coil1) {
    TvarexWeiche& w = WeichenTab[weiche];
    w.Liegt = 0;
    if (coil1 != (w.Invert != 0)) {
        SwitchTurnoutCoil1(thread, weiche, "", false);
    } else {
        SwitchTurnoutCoil2(thread, weiche, "", false);
    }
}

void CloseRequested(TThreadState& thread, TCrossingJob& job) {
    const int c = job.BahnUG;
    TvarexBahnUG& u = BahnUGTab[c];
    const int m = u.Master;
    bool groupClosed = false;
    if (m >= 0) {
        const int sicher = std::as_const(BahnUGTab)[m].Sicher;
        // 6 is the blink phase of 5.
        groupClosed = sicher == 4 || sicher == 5 || sicher == 6;
    }
    if (groupClosed || u.Sicher == 4) {
        // Already closed, or closed with its group.
        SetCrossingState(c, 4);
        EndJob(job);
        return;
    }
    SetCrossingState(c, 1);
    job.State = 14;
    if (m >= 0 && m != c) {
        SetCrossingState(m, 5);
        BahnUGTab[m].VorsBlk = 1;
    }
    SetLed(u.LedVors, 1);
    u.VorsBlk = 1;
    SetLed(u.Lzu, 1);
    SetLed(u.Lauf, 0);
    if (u.Wzu > 0) {
        ThrowBarrier(thread, u.Wzu, true);
    }
}

void WarningOver(TCrossingJob& job) {
    const int c = job.BahnUG;
    TvarexBahnUG& u = BahnUGTab[c];
    const int m = u.Master;
    u.VorsBlk = 0;
    SetCrossingState(c, 3);
    if (m >= 0 && m != c) {
        SetCrossingState(m, 5);
        BahnUGTab[m].VorsBlk = 0;
    }
    job.State = 8;
}

void LoweringOver(TCrossingJob& job) {
    const int c = job.BahnUG;
    const TvarexBahnUG& u = std::as_const(BahnUGTab)[c];
    SetCrossingState(c, 4);
    SetLed(u.LedFrei, 1);
    SetLed(u.LedVors, 0);
    EndJob(job);
}

void OpenRequested(TThreadState& thread, TCrossingJob& job) {
    const int c = job.BahnUG;
    const TvarexBahnUG& u = std::as_const(BahnUGTab)[c];
    const int m = u.Master;
    bool held = false;
    if (m == c) {
        // The leader stays closed while a member of its group is closed.
        for (int k = 0; k < AnzBahnUG; ++k) {
            if (k != c && std::as_const(BahnUGTab)[k].Master == c &&
                std::as_const(BahnUGTab)[k].Sicher == 4) {
                held = true;
            }
        }
    } else if (m >= 0) {
        held = std::as_const(BahnUGTab)[m].Sicher == 4;
    }
    if (held) {
        SetCrossingState(c, m == c ? 5 : 0);
        EndJob(job);
        return;
    }
    SetCrossingState(c, 5);
    SetLed(u.LedFrei, 0);
    SetLed(u.Lzu, 0);
    SetLed(u.Lauf, 1);
    if (u.Wauf > 0) {
        ThrowBarrier(thread, u.Wauf, false);
    }
    job.State = 4;
}

void OpeningOver(TCrossingJob& job) {
    const int c = job.BahnUG;
    TvarexBahnUG& u = BahnUGTab[c];
    u.Anr = 0;
    SetCrossingState(c, 0);
    if (u.Master >= 0) {
        SetCrossingState(u.Master, 0);
    }
    SetLed(u.LedB, 0);
    job.BahnUG = -1;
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

namespace {

constexpr TMemoryInput kCrossingTestInputs[] = {
    Whole("AnzBahnUG", [] { return static_cast<std::uint64_t>(AnzBahnUG); }),
    Whole("BahnUGTab", [] { return BahnUGTab.Generation(); }),
    Whole("BlockTab as a whole", [] { return std::uint64_t{BlockTab.AllWrites()}; }),
    PerElement("BlockTab", "the write counts of the crossing's block and trigger blocks"),
    PerElement("MelderTab", "whether each trigger detector reports occupied (Belegt), compared "
                            "in every scan"),
    PerElement("CrossingJobs", "read only for a crossing with a trigger that could start a job, "
                               "which is never passed over"),
};
constexpr TMemoryDeclaration kCrossingTest{"BahnUG-Test", kCrossingTestInputs, TestCrossings};

} // namespace

TCrossingTest::TCrossingTest() : memory_(kCrossingTest) {}

void TCrossingTest::Run() {
    handled_ = 0;
    const int count = AnzBahnUG;
    if (!memory_.CompareAndRestamp()) {
        seen_.assign(static_cast<std::size_t>(std::max(count, 0)), Seen{});
    }
    std::exception_ptr first;
    std::int32_t firstNummer = 0;
    for (int i = 0; i < count; ++i) {
        TraceNummer = i;
        Seen& seen = seen_[static_cast<std::size_t>(i)];
        if (seen.quiet && Unchanged(seen)) {
            continue;
        }
        seen.quiet = false;
        handled_ += 1;
        try {
            TestCrossing(i, &seen);
        } catch (...) {
            if (!first) {
                first = std::current_exception();
                firstNummer = i;
            }
        }
    }
    // The test's own writes (approach marks) are in what it has seen.
    memory_.Restamp();
    if (first) {
        TraceNummer = firstNummer;
        std::rethrow_exception(first);
    }
    memory_.Check();
}

void CrossingStep(TThreadState& thread, TCrossingJob& job) {
    switch (job.State) {
    case 15:
        CloseRequested(thread, job);
        break;
    case 9:
        WarningOver(job);
        break;
    case 6:
        LoweringOver(job);
        break;
    case 5:
        OpenRequested(thread, job);
        break;
    case 0:
        OpeningOver(job);
        break;
    default:
        break;
    }
}

} // namespace varex
