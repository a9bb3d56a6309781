#pragma once
// The route passage watch, stage "Fahrstrassen" of the scan: follows every set route while its
// train runs through it. Each element is marked as reached (`Bes` 1) and passed (`Bes` 2), the
// signal behind the train is set to stop, the start signal's route-monitoring lamp goes out
// once the train has entered, the train's Hp2 flag is kept, and once the whole route has been
// passed and the train has arrived the route is released behind it
// (ReleaseRouteAfterPassage), as far as its release detectors allow.
//
// A route whose data raise an error does not keep the other routes from being watched: the
// first error is raised at the end, with TraceNummer naming its route.
//
// Control thread, layout lock held.
#include "data/block_tab.h"
#include "engine/memory.h"
#include "engine/reader_index.h"
#include "platform/checked.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varex {

class TTrackScan;

// What the watch of a route in use does again while the states of its elements stay as its
// last watch left them, learnt from the route's record after that watch: for each element the
// train is on, in order, whether it is a block (the start signal's route-monitoring lamp goes
// out) and the block behind it whose signals show stop while it is free (the start block for the
// first element); elements for which neither is done are left out.
struct TReachedSteps {
    struct Step {
        std::int16_t behind;
        std::uint8_t block;
        std::uint8_t hasBehind;
    };
    std::array<Step, 20> steps{};
    std::uint8_t count = 0;
    bool allPassed = false; // every element passed
};

// tracks: the cycle's track scan, whose copy of the tracks' status words (while it is valid)
// the watch reads in place of GleisTab; without one, GleisTab is read.
void ScanRoutes(const TTrackScan* tracks = nullptr);

// The stage "Fahrstrassen" of one control thread, run scan after scan: the same effects as
// ScanRoutes, but a scan watches only the routes that can do anything. A set route that no
// train has reached (no element reached or passed, every element, the start and the target
// block free) is left as it is by ScanRoutes too, as long as these states stay as they are:
// such a route is watched again only in a scan in which the state of one of its elements, of
// its start or of its target block has changed since the scan before. Routes in use, and set
// routes with numbers outside their tables, are watched in every scan; routes not set in none.
// A route in use whose states have not changed in that way keeps its elements' passage marks:
// its watch does again only what it does for the elements the train is on and for the start
// and target block, without reading the elements' states, and reads its record without opening
// it for writing.
//
// The routes the engine has written since the scan before (noted writes, table_writes.h: a
// route set, released or taken over) are watched in this scan, and what they read is learnt
// anew.
//
// Every route is watched (and what each one reads learnt anew) when the watch cannot know what
// changed: in its first scan; after any access that may have changed the route table (its write
// generation) other than the watch's own and the noted ones; after many routes were learnt anew
// one by one (what routes no longer set read is let go then); after a change of the track or
// crossing table's length or of the track count; when the cycle's track scan has not run exactly
// once since the scan before, failed, or cannot tell which statuses it changed; after a scan that
// read the tracks from the table instead of the track scan's copy, or that raised an error. (A
// route released by the watch is one of the routes written.)
class TRouteWatch {
public:
    TRouteWatch();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    void Run(const TTrackScan* tracks);
    // Scans that watched every route (for tests).
    int FullPasses() const { return fullPasses_; }
    // Routes watched in the last scan (for measurements; 0 after a scan that raised an error).
    int Watched() const { return watched_; }
    // Of these, the routes in use watched with the element states their last watch read.
    int WatchedUnchanged() const { return watched_ - opened_; }

private:
    void Learn();
    // What route r reads, added to the indexes (a block or crossing read for the first time
    // with its state now).
    void LearnRoute(int r);
    void Visit(const std::vector<int>& trackChanges);

    TMemory memory_;
    bool valid_ = false;
    int fullPasses_ = 0;
    int watched_ = 0;
    int opened_ = 0;
    std::uint64_t routeGeneration_ = 0; // the route table's write generation after the last scan
    // The lengths and count the indexes were learnt with.
    int trackLength_ = -1;
    int trackCount_ = -1;
    int crossingLength_ = -1;
    const TTrackScan* trackScan_ = nullptr;
    std::uint64_t trackRuns_ = 0;
    std::vector<std::uint8_t> always_;   // per route: watched in every scan (numbers not followed)
    std::vector<std::uint8_t> engaged_;  // per route: in use after its last watch
    std::vector<std::uint8_t> visit_;    // per route: to be watched in this scan, and how
    std::vector<TReachedSteps> reached_; // per route: learnt by its last watch
    std::vector<int> written_;           // the routes written (noted) since the scan before
    std::vector<int> releasedWrites_;    // the routes the last scan's releases wrote (noted)
    int learntSince_ = 0;                // routes learnt one by one since the last full Learn
    TReaderIndex blocks_; // the set routes that read each block, and the blocks' states
    std::vector<std::int16_t> blockSeen_;
    // Per block: BlockTab's write count when its state was read into blockSeen_.
    KeptElementWrites<TBlockTab> blockWrites_;
    TReaderIndex tracks_;    // the set routes that read each track
    TReaderIndex crossings_; // the set routes that read each crossing, and their states
    std::vector<std::int16_t> crossingSeen_;
};

} // namespace varex
