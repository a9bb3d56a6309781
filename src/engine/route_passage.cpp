#include "engine/route_passage.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/melder_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/element_occupancy.h"
#include "engine/engine_state.h"
#include "engine/route_release_after.h"
#include "engine/self_check.h"
#include "engine/table_writes.h"
#include "platform/checked.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

namespace varex {

namespace {

// The start signal's route-monitoring lamp goes out once the train has entered the route.
void StartSignalLampOff(const TvarexStrasse& route) {
    if (route.StartS < 0) {
        return;
    }
    if (std::as_const(SignalTab)[route.StartS].FuM == 0) {
        return;
    }
    TvarexSignal& s = SignalTab[route.StartS];
    s.FuM = 0;
    s.FuMb = 0;
    TSignal& symbol = SymSignale.At(route.StartS);
    symbol.Blinkphase = 0;
    symbol.Refresh();
    SetLed(s.PFuM, 0);
}

// Where the watch reads the tracks' status words: the track scan's copy of them when it has a
// valid one (compact, so that a scan does not walk the whole track table again), else GleisTab;
// GleisTab also for the tracks written since the copy was taken.
struct TrackStates {
    const std::int16_t* copy = nullptr;
    int count = 0;
    // The tracks of the copy written since it was taken, a bit each (empty: none). After a
    // release every route that follows is watched, each reading its tracks: one bit is tested.
    std::vector<std::uint64_t> written;
    void NoteWritten(const std::vector<int>& tracks) {
        if (written.empty()) {
            written.assign(static_cast<std::size_t>(count / 64 + 1), 0);
        }
        for (int n : tracks) {
            if (n >= 0 && n < count) {
                written[static_cast<std::size_t>(n / 64)] |= std::uint64_t{1} << (n % 64);
            }
        }
    }
    bool Written(int n) const {
        return !written.empty() &&
               ((written[static_cast<std::size_t>(n / 64)] >> (n % 64)) & 1U) != 0;
    }
    std::int16_t operator()(int n) const {
        if (copy != nullptr && n >= 0 && n < count && !Written(n)) {
            if (SelfChecking()) {
                Check(n);
            }
            return copy[n];
        }
        return std::as_const(GleisTab)[n].Status;
    }
    // With the self-check: the copy holds what the table holds.
    void Check(int n) const {
        const std::int16_t record = std::as_const(GleisTab)[n].Status;
        if (copy[n] != record) {
            SelfCheckFailed("Fahrstrassen", "the track scan's copy of GleisTab[" +
                                                std::to_string(n) + "].Status is " +
                                                std::to_string(copy[n]) + ", the record holds " +
                                                std::to_string(record));
        }
    }
};

// The state word of an element of a known kind (a block, track or crossing; the watch reads
// nothing of an element of an unknown kind). Read for every element of every set route in every
// scan: kept inline.
[[gnu::always_inline]] inline std::int16_t
ElementState(const TvarexFstElement& e, FstElementKind kind, const TrackStates& tracks) {
    if (kind == FstElementKind::Gleis) {
        return tracks(e.Num);
    }
    if (IsBlockKind(kind)) {
        return std::as_const(BlockTab)[e.Num].Stat;
    }
    return std::as_const(BahnUGTab)[e.Num].Status;
}

// What the watch does for element k of a route while the route's train is on it (Bes 1): the
// start signal's lamp goes out (for a block), and the signals of the block behind the train (the
// start block for the first element) show stop while it is free.
TReachedSteps::Step StepOf(const TvarexStrasse& route, int k, bool block) {
    TReachedSteps::Step step{0, block ? std::uint8_t{1} : std::uint8_t{0}, 0};
    if (k == 0) {
        step.behind = route.Von;
        step.hasBehind = 1;
    } else {
        const TvarexFstElement& before = route.Elemente[k - 1];
        if (IsBlockElement(before)) {
            step.behind = before.Num;
            step.hasBehind = 1;
        }
    }
    return step;
}

void TrainOnStep(const TvarexStrasse& route, TReachedSteps::Step step) {
    if (step.block != 0) {
        StartSignalLampOff(route);
    }
    if (step.hasBehind != 0) {
        const TvarexBlock& b = std::as_const(BlockTab)[step.behind];
        if (b.Stat == 0) {
            SignalsToStop(b.ZugRi, step.behind);
        }
    }
}

void TrainOnElement(const TvarexStrasse& route, int k, bool block) {
    TrainOnStep(route, StepOf(route, k, block));
}

// The elements of route r: reached (Bes 1) and passed (Bes 2). True when all are passed. The
// record is read through the const table and opened for writing (once) only when a mark
// changes; opened tells whether it was.
bool WatchElements(int r, const TrackStates& tracks, bool& opened) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[r];
    TvarexStrasse* record = nullptr;
    const auto mark = [&](int k, std::int16_t bes) {
        if (record == nullptr) {
            record = &StrassenTab[r];
            opened = true;
        }
        record->Elemente[k].Bes = bes;
    };
    bool allPassed = true;
    for (int k = 0; k <= 19; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        if (e.Num < 0) {
            break;
        }
        if (e.Bes == 0) {
            // Not reached yet (most elements of most set routes): reached once the element's
            // state shows the train.
            const FstElementKind kind = KindOf(e);
            if (kind != FstElementKind::Unknown && (ElementState(e, kind, tracks) & 1) != 0) {
                mark(k, 1);
            }
            allPassed = false;
            continue;
        }
        const FstElementKind kind = KindOf(e);
        const bool block = IsBlockKind(kind);
        if (kind != FstElementKind::Unknown) {
            if (e.Bes == 1) {
                TrainOnElement(route, k, block);
                if (ElementState(e, kind, tracks) == 0) {
                    mark(k, 2);
                }
            } else if ((ElementState(e, kind, tracks) & 1) != 0) {
                mark(k, 1);
            }
        }
        if (e.Bes != 2) {
            allPassed = false;
        }
    }
    return allPassed;
}

// What the watch of route r does again while its element states stay as they are now, after
// its watch: each passage mark stays as the states keep it (not reached: not occupied; reached:
// not free; passed: not occupied), so only what is done for a reached element is done again.
void LearnReachedSteps(const TvarexStrasse& route, TReachedSteps& steps) {
    steps.count = 0;
    steps.allPassed = true;
    for (int k = 0; k <= 19; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        if (e.Num < 0) {
            break;
        }
        if (e.Bes == 0) {
            steps.allPassed = false;
            continue;
        }
        const FstElementKind kind = KindOf(e);
        const bool block = IsBlockKind(kind);
        if (e.Bes == 1 && kind != FstElementKind::Unknown) {
            const TReachedSteps::Step step = StepOf(route, k, block);
            if (step.block != 0 || step.hasBehind != 0) {
                steps.steps[steps.count] = step;
                steps.count += 1;
            }
        }
        if (e.Bes != 2) {
            steps.allPassed = false;
        }
    }
}

// The watch of the elements of a route whose states are those its last watch read (steps learnt
// then). True when all are passed.
bool WatchReachedSteps(const TvarexStrasse& route, const TReachedSteps& steps) {
    for (int i = 0; i < steps.count; ++i) {
        TrainOnStep(route, steps.steps[static_cast<std::size_t>(i)]);
    }
    return steps.allPassed;
}

// Watches route r; releasing is set once the route has been released behind its train (or its
// release failed part way). steps (when given): with unchanged, what the route's last watch
// learnt, as the states of its elements are those that watch read (its record is then only
// read); else learnt by this watch. Returns whether the watch opened the route's record for
// writing (once, for a passage mark that changed; a release opens it on its own).
bool WatchRoute(int r, const TrackStates& tracks, bool unchanged, TReachedSteps* steps,
                bool& releasing) {
    bool allPassed = false;
    bool opened = false;
    const TvarexStrasse& route = std::as_const(StrassenTab)[r];
    if (route.Aktiv == 0) {
        return false;
    }
    if (unchanged) {
        allPassed = WatchReachedSteps(route, *steps);
    } else {
        allPassed = WatchElements(r, tracks, opened);
        if (steps != nullptr) {
            LearnReachedSteps(route, *steps);
        }
    }
    const TvarexBlock& start = std::as_const(BlockTab)[route.Von];
    const TvarexBlock& target = std::as_const(BlockTab)[route.Nach];
    TvarexHard& hard = Varex();

    // The Hp2 flag of the train leaving the start block.
    if ((start.Stat & 1) != 0 && route.Hp == 2 && start.Zug > 0) {
        // (The record is opened for writing only to change it: the drive stage follows the
        // trains' write counts.)
        const TvarexZug& z = std::as_const(ZugTab)[start.Zug];
        const int stop = route.VR == 1 ? start.HPv : start.HPr;
        const bool stopped = stop <= 0 || hard.MelderBelegt[stop] != 0;
        if (stopped && z.bHp2 != 1) {
            ZugTab[start.Zug].bHp2 = 1;
        }
    }
    // The train announced for the target block has arrived there.
    if ((target.Stat & 1) != 0 && target.ZugVor > 0) {
        SetIfDifferent(ZugTab, target.ZugVor, &TvarexZug::bHp2, 0);
    }
    if (!allPassed) {
        return opened;
    }

    // Arrival: in the target block, or already on into the route that follows.
    bool arrived = (target.Stat & 1) != 0;
    if (!arrived && target.FstStart >= 0) {
        const TvarexBlock& next =
            std::as_const(BlockTab)[std::as_const(StrassenTab)[target.FstStart].Nach];
        arrived = (std::as_const(BlockTab)[next.Num].Stat & 1) != 0;
    }
    if (!arrived) {
        return opened;
    }
    // The start block still occupied: only by another train than the one that arrived, or on a
    // route with early release.
    if (start.Stat != 0 && route.RS <= 1 && start.ZugVor == target.Zug) {
        return opened;
    }
    // The release detectors.
    if (route.Bfrei1 > 0) {
        if (MelderTab[route.Bfrei1].Belegt != 0) {
            return opened;
        }
        if (route.Bfrei2 > 0 && MelderTab[route.Bfrei2].Belegt != 0) {
            return opened;
        }
    }
    const int release = route.VR == 1 ? route.BMv : route.BMr;
    if (release == 0 || MelderTab[release].Belegt != 0) {
        const bool before = releasing;
        releasing = true; // also when the release fails part way
        if (!ReleaseRouteAfterPassage(r)) {
            releasing = before; // refused: nothing changed
        }
    }
    return opened;
}

// Whether the watch of a route can do anything while what it reads stays as it is: a set route
// with an element reached or passed, with an element, its start or its target block occupied,
// or with no elements (all passed at once). Any other route the watch leaves as it is: it reads
// the route's elements, their states and the states of its start and target block, and writes
// nothing.
bool InUse(const TvarexStrasse& route, const TrackStates& tracks) {
    if (route.Aktiv == 0) {
        return false;
    }
    bool any = false;
    for (int k = 0; k <= 19; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        if (e.Num < 0) {
            break;
        }
        any = true;
        if (e.Bes != 0) {
            return true;
        }
        const FstElementKind kind = KindOf(e);
        if (kind != FstElementKind::Unknown && (ElementState(e, kind, tracks) & 1) != 0) {
            return true;
        }
    }
    return !any || (std::as_const(BlockTab)[route.Von].Stat & 1) != 0 ||
           (std::as_const(BlockTab)[route.Nach].Stat & 1) != 0;
}

// The states the watch of a route that no train has reached reads of its blocks and crossings.
std::int16_t BlockState(int b) {
    return std::as_const(BlockTab)[b].Stat;
}
std::int16_t CrossingState(int u) {
    return std::as_const(BahnUGTab)[u].Status;
}

struct Pass {
    int watched = 0;       // routes watched
    int opened = 0;        // of these, the routes whose records were opened for writing (once)
    bool released = false; // a route was (or may have been) released
};

// The marks of the routes a partial watch watches: a route whose element states may have
// changed since its last watch (or that is watched in every scan) is watched in full; a route in
// use whose element states are those its last watch read is watched with them (unchanged).
constexpr std::uint8_t kChanged = 1;
constexpr std::uint8_t kEngaged = 2;

// The first route from `from` on (before count) with a mark; count when there is none. Most
// routes have none: they are passed over eight at a time.
int NextMarked(const std::uint8_t* marks, int from, int count) {
    while (from < count && from % 8 != 0 && marks[from] == 0) {
        ++from;
    }
    while (count - from >= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, marks + from, sizeof eight);
        if (eight != 0) {
            break;
        }
        from += 8;
    }
    while (from < count && marks[from] == 0) {
        ++from;
    }
    return from;
}

// The watch of the routes in the order of the table: every route, or (visit given) the routes
// marked in it up to the first release and every route after that one, as they may see what
// the release changed (a route beyond the marks is always watched, and in full). The first
// error is raised at the end, with TraceNummer naming its route; otherwise TraceNummer is left
// as the watch of every route leaves it. inUse (when given) learns after each route watched
// whether it is in use (a route watched with unchanged states stays in use unless its watch
// released it); reached (when given) keeps what each route's watch does again while its states
// stay (a route is watched with unchanged states only with it).
// With the self-check (check): a route passed over, or watched from what its last watch learnt,
// at its turn; its full watch, reading the tracks from the table, must then change nothing.
void SelfCheckRouteWatch(int r) {
    if (std::as_const(StrassenTab)[r].Aktiv == 0) {
        return; // (its watch reads nothing else)
    }
    SelfCheckElement("Fahrstrassen", "Fahrstrasse", r, [r] {
        const TrackStates table;
        bool releasing = false;
        WatchRoute(r, table, false, nullptr, releasing);
    });
}

// With the self-check: the steps a route's last watch learnt are those its record gives now.
void CheckReachedSteps(int r, const TReachedSteps& steps) {
    TReachedSteps now;
    LearnReachedSteps(std::as_const(StrassenTab)[r], now);
    bool same = now.count == steps.count && now.allPassed == steps.allPassed;
    for (int i = 0; same && i < now.count; ++i) {
        const TReachedSteps::Step& a = now.steps[static_cast<std::size_t>(i)];
        const TReachedSteps::Step& b = steps.steps[static_cast<std::size_t>(i)];
        same = a.behind == b.behind && a.block == b.block && a.hasBehind == b.hasBehind;
    }
    if (!same) {
        SelfCheckFailed("Fahrstrassen", "Fahrstrasse " + std::to_string(r) +
                                            ": the steps its watch kept differ from its record");
    }
}

void WatchRoutes(const TTrackScan* tracks, const std::vector<std::uint8_t>* visit,
                 std::vector<std::uint8_t>* inUse, std::vector<TReachedSteps>* reached, Pass& pass,
                 bool check = false) {
    std::exception_ptr error;
    std::int32_t errorRoute = 0;
    TrackStates states;
    if (tracks != nullptr) {
        states.copy = tracks->Statuses();
        states.count = AnzGleise;
    }
    std::uint64_t generation = GleisTab.Generation();
    std::vector<int> noted;
    int last = -1;
    int checked = 0; // the routes before it are checked
    auto checkUpTo = [&](int end) {
        for (; check && checked < end; ++checked) {
            SelfCheckRouteWatch(checked);
        }
    };
    auto watch = [&](int r, bool engaged) {
        checkUpTo(r);
        const auto slot = static_cast<std::size_t>(r);
        TReachedSteps* steps =
            reached != nullptr && slot < reached->size() ? &(*reached)[slot] : nullptr;
        const bool unchanged = engaged && steps != nullptr;
        if (unchanged && check) {
            CheckReachedSteps(r, *steps);
        }
        TraceNummer = r;
        last = r;
        pass.watched += 1;
        const bool releasedBefore = pass.released;
        try {
            // A release writes tracks (noted writes): those are read from the table from then
            // on, the others still from the copy. After an access that was not noted the copy
            // is no longer used.
            if (states.copy != nullptr && GleisTab.Generation() != generation) {
                const std::uint64_t now = GleisTab.Generation();
                if (TrackWrites().Since(generation, now, noted)) {
                    states.NoteWritten(noted);
                    generation = now;
                } else {
                    states.copy = nullptr;
                }
            }
            pass.opened += WatchRoute(r, states, unchanged, steps, pass.released) ? 1 : 0;
            // A route watched from what it kept: the full watch must do nothing more. (After a
            // full watch it may: an element just reached is acted on in the next watch.)
            if (unchanged) {
                checkUpTo(r + 1);
            }
            checked = r + 1;
        } catch (...) {
            checked = r + 1; // its full watch raises the same error
            if (!error) {
                error = std::current_exception();
                errorRoute = r;
            }
        }
        // (After an error the watch learns anew in the next scan.)
        if (inUse != nullptr && !error && slot < inUse->size() &&
            (!unchanged || pass.released != releasedBefore)) {
            bool use = true;
            try {
                use = InUse(std::as_const(StrassenTab)[r], states);
            } catch (...) {
                // reads nothing the watch has not read: not reached
            }
            (*inUse)[slot] = use ? 1 : 0;
        }
    };
    int next = 0; // the first route not yet passed by
    if (visit != nullptr) {
        const std::uint8_t* marks = visit->data();
        const int marked = static_cast<int>(visit->size());
        while (!pass.released && next < marked && next < StrassenTab.Length()) {
            const int r = NextMarked(marks, next, marked);
            if (r >= marked || r >= StrassenTab.Length()) {
                next = r;
                break;
            }
            watch(r, marks[r] == kEngaged);
            next = r + 1;
        }
    }
    for (int r = next; r < StrassenTab.Length(); ++r) {
        watch(r, false);
    }
    checkUpTo(StrassenTab.Length());
    // The last route left out: the watch of every route ends with it.
    if (StrassenTab.Length() > 0 && last != StrassenTab.Length() - 1) {
        TraceNummer = StrassenTab.Length() - 1;
    }
    if (error) {
        TraceNummer = errorRoute;
        std::rethrow_exception(error);
    }
}

} // namespace

void ScanRoutes(const TTrackScan* tracks) {
    Pass pass;
    WatchRoutes(tracks, nullptr, nullptr, nullptr, pass);
}

namespace {

constexpr TMemoryInput kRouteWatchInputs[] = {
    Whole("StrassenTab's length", [] { return static_cast<std::uint64_t>(StrassenTab.Length()); }),
    Whole("GleisTab's length", [] { return static_cast<std::uint64_t>(GleisTab.Length()); }),
    Whole("AnzGleise", [] { return static_cast<std::uint64_t>(AnzGleise); }),
    Whole("BahnUGTab's length", [] { return static_cast<std::uint64_t>(BahnUGTab.Length()); }),
    PerElement("StrassenTab", "its write generation; the engine's noted writes of single routes "
                              "are taken route by route (a written route is learnt anew)"),
    PerElement("BlockTab", "the Stat of every block a set route reads, read anew when the block's "
                           "write count differs (KeptElementWrites)"),
    PerElement("BahnUGTab", "the Status of every crossing a set route reads, compared in every "
                            "scan"),
    PerElement("GleisTab", "the statuses the track scan of the same cycle reports changed (it "
                           "must have run exactly once since, and hold)"),
    PerElement("element kinds", "a set route with a number its indexes do not follow is watched "
                                "in every scan"),
    PerElement("signals, trains, detectors", "read only for a route in use, which is watched in "
                                             "every scan"),
};
constexpr TMemoryDeclaration kRouteWatch{"Fahrstrassen", kRouteWatchInputs};

} // namespace

TRouteWatch::TRouteWatch() : memory_(kRouteWatch) {}

void TRouteWatch::Run(const TTrackScan* tracks) {
    const std::vector<int>* trackChanges = tracks != nullptr ? tracks->StatusChanges() : nullptr;
    const bool statusesCurrent = tracks != nullptr && tracks->StatusesCurrent();
    // At most this many routes are learnt one by one before the whole table is learnt again.
    constexpr int kLearntAlone = 1024;
    const bool unchanged = memory_.CompareAndRestamp();
    const bool partial = unchanged && valid_ && statusesCurrent && trackChanges != nullptr &&
                         tracks == trackScan_ && tracks->Runs() == trackRuns_ + 1 &&
                         learntSince_ < kLearntAlone &&
                         RouteWrites().Since(routeGeneration_, StrassenTab.Generation(), written_);
    valid_ = false;
    watched_ = 0;
    opened_ = 0;
    trackScan_ = tracks;
    trackRuns_ = tracks != nullptr ? tracks->Runs() : 0;
    if (partial) {
        written_.insert(written_.end(), releasedWrites_.begin(), releasedWrites_.end());
        for (int r : written_) {
            LearnRoute(r);
        }
        Visit(*trackChanges);
        for (int r : written_) {
            if (static_cast<std::size_t>(r) < visit_.size()) {
                visit_[static_cast<std::size_t>(r)] |= kChanged;
            }
        }
    } else {
        fullPasses_ += 1;
        Learn();
    }
    const std::uint64_t before = StrassenTab.Generation();
    Pass pass;
    WatchRoutes(tracks, partial ? &visit_ : nullptr, &engaged_, &reached_, pass,
                SelfChecking()); // an error: learnt anew
    watched_ = pass.watched;
    opened_ = pass.opened;
    // The next scan can know what changed only when this one read the track scan's copy and
    // nothing but the watch of each route (once per route) and noted writes (a release: those
    // routes are learnt anew next scan) opened the route table for writing. What a release
    // wrote to the tracks, blocks and crossings the next scan finds changed.
    const std::uint64_t after = StrassenTab.Generation();
    const std::uint64_t own = before + static_cast<std::uint64_t>(pass.opened);
    releasedWrites_.clear();
    const std::uint64_t noted =
        after > own ? RouteWrites().Within(before, after, releasedWrites_) : 0;
    if (!statusesCurrent || after != own + noted) {
        return;
    }
    routeGeneration_ = after;
    valid_ = true;
    memory_.Restamp();
}

// The routes in use, and those whose states have changed since the scan before: the states of
// blocks and crossings as that scan began, the tracks as the track scan reports them.
void TRouteWatch::Visit(const std::vector<int>& trackChanges) {
    visit_.resize(engaged_.size());
    {
        // (engaged_ and always_, learnt together, hold 0 or 1: kEngaged is 2, kChanged 1.
        // Through restrict pointers and a count read once, the compiler may take many routes
        // at a time.)
        static_assert(kEngaged == 2 && kChanged == 1);
        std::uint8_t* __restrict visit = visit_.data();
        const std::uint8_t* __restrict engaged = engaged_.data();
        const std::uint8_t* __restrict always = always_.data();
        const std::size_t count = visit_.size();
        for (std::size_t r = 0; r < count; ++r) {
            visit[r] = static_cast<std::uint8_t>((engaged[r] << 1) | always[r]);
        }
    }
    auto changed = [this](const TReaderIndex& index, int n) {
        for (int r : index.Readers(n)) {
            visit_[static_cast<std::size_t>(r)] |= kChanged;
        }
    };
    auto compare = [&changed](const TReaderIndex& index, std::vector<std::int16_t>& seen,
                              auto state) {
        for (int n : index.Used()) {
            const std::int16_t now = state(n);
            std::int16_t& last = seen[static_cast<std::size_t>(n)];
            if (now != last) {
                last = now;
                changed(index, n);
            }
        }
    };
    // A block whose record has not been opened for writing since its state was last read here
    // still has that state: BlockTab's write counts spare reading the records of the others.
    blockWrites_.ForgetIfWrittenWhole(BlockTab);
    for (int b : blocks_.Used()) {
        const auto slot = static_cast<std::size_t>(b);
        if (!blockWrites_.Take(BlockTab, b)) {
            continue;
        }
        const std::int16_t now = BlockState(b);
        if (now != blockSeen_[slot]) {
            blockSeen_[slot] = now;
            changed(blocks_, b);
        }
    }
    compare(crossings_, crossingSeen_, [](int u) { return CrossingState(u); });
    for (int t : trackChanges) {
        if (t >= 0 && static_cast<std::size_t>(t) < tracks_.Size()) {
            changed(tracks_, t);
        }
    }
}

// What each set route reads (a route not set reads nothing else: its watch ends at once, and it
// can be set only through the table), and the states of those blocks and crossings now. A set
// route with a number its index cannot follow (outside its table, a track beyond the track
// count) is watched in every scan: there it fails, or reads what the index does not follow.
void TRouteWatch::Learn() {
    const int count = StrassenTab.Length();
    const int trackLength = GleisTab.Length();
    const int crossingLength = BahnUGTab.Length();
    blocks_.Clear(MaxBloecke + 1);
    tracks_.Clear(static_cast<std::size_t>(trackLength));
    crossings_.Clear(static_cast<std::size_t>(crossingLength));
    blockSeen_.resize(MaxBloecke + 1);
    blockWrites_.Forget(BlockTab);
    crossingSeen_.resize(static_cast<std::size_t>(crossingLength));
    always_.assign(static_cast<std::size_t>(count), 0);
    engaged_.assign(static_cast<std::size_t>(count), 1); // each learns it in the pass to come
    reached_.assign(static_cast<std::size_t>(count), TReachedSteps{});
    trackLength_ = trackLength;
    trackCount_ = AnzGleise;
    crossingLength_ = crossingLength;
    for (int r = 0; r < count; ++r) {
        LearnRoute(r);
    }
    learntSince_ = 0;
}

void TRouteWatch::LearnRoute(int r) {
    learntSince_ += 1;
    const auto slot = static_cast<std::size_t>(r);
    if (r < 0 || slot >= always_.size()) {
        return;
    }
    const TvarexStrasse& route = std::as_const(StrassenTab)[r];
    always_[slot] = 0;
    if (route.Aktiv == 0) {
        return; // what it read before stays in the indexes: at most it is watched once more
    }
    bool known = true;
    auto block = [this, r, &known](int b) {
        if (!TBlockTab::InRange(b)) {
            known = false;
        } else if (blocks_.Add(b, r)) {
            blockSeen_[static_cast<std::size_t>(b)] = BlockState(b);
        }
    };
    block(route.Von);
    block(route.Nach);
    for (int k = 0; k <= 19; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        if (e.Num < 0) {
            break;
        }
        const FstElementKind kind = KindOf(e);
        const int n = e.Num;
        if (IsBlockKind(kind)) {
            block(n);
        } else if (kind == FstElementKind::Gleis) {
            // The watch reads the tracks up to the count from the track scan's copy.
            if (n < trackLength_ && n < trackCount_) {
                tracks_.Add(n, r);
            } else {
                known = false;
            }
        } else if (kind == FstElementKind::BahnUG) {
            if (n < crossingLength_) {
                if (crossings_.Add(n, r)) {
                    crossingSeen_[static_cast<std::size_t>(n)] = CrossingState(n);
                }
            } else {
                known = false;
            }
        }
    }
    always_[slot] = known ? 0 : 1;
}

} // namespace varex
