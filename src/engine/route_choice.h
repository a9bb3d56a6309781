#pragma once
// The automatic route choice: FindStrasse plans the next route of one train. When a route out
// of the train's planning block is already set and belongs to no train, the train takes it
// over: the route is booked to the train, the train's block list, speed corrections and stop
// detectors are filled from it, and the blocks on the way are announced for the train.
// Otherwise a route is requested (a CmdSetRoute command): the route the train's run or
// timetable step names, or else the automatic route of the signal at the planning block, with
// the train's preferred tracks and the evasion routes of occupied targets taken into account.
//
// Control thread (called by the drive stage), layout lock held. A route, block or signal number
// read from the data that lies outside its table raises RangeError before anything is read
// there; the cycle reports it.
#include <vector>

namespace varex {

// Plans the next route of train Zug (1..400).
void FindStrasse(int Zug);

// The routes a train may take over, indexed once for a whole drive stage: while one lives, the
// take-over looks only at the routes that were set and trainless when it was made (by start
// block, in table order; each is tested again before it is taken), instead of every route for
// every train. Routes are set by the dispatcher, never during the drive stage, so the index
// stays complete for the stage. Without one, FindStrasse scans the whole route table. One index
// lives at a time (the drive stage's); it is made when it is first asked, and reuses the memory
// of the one before.
class RouteChoicePass {
public:
    RouteChoicePass();
    ~RouteChoicePass();
    RouteChoicePass(const RouteChoicePass&) = delete;
    RouteChoicePass& operator=(const RouteChoicePass&) = delete;

    // The candidate routes starting at block b (1..600), ascending.
    const std::vector<int>& From(int b) const;

private:
    void Build() const;

    std::vector<std::vector<int>>& byBlock_; // shared buckets: one index at a time
    mutable bool built_ = false;             // built at the first From()
};

} // namespace varex
