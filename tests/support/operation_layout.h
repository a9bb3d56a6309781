#pragma once
// The largest layout in operation, for the cycle benchmarks (bench_cycle, bench_operation) and
// the test of the control thread's memories (tests/engine/test_memories.cpp).
//
// On top of the densest layout of the tests (tests/support/dense_layout.h: 600 blocks, 256
// turnouts, 1,000 signals, 50 level crossings, every symbol on detail view 1 and overview 1)
// it wires a ring of 383 stations that trains run round under automatic operation:
// - stations: blocks 1 .. 128 (block cards) and 201 .. 455 (auxiliary blocks, five in a row
//   fed by one main block, 145 .. 195), in this order round the ring; station k has signal k
//   (a light main signal in automatic operation, its automatic route route k) at its forward
//   end;
// - routes: route k runs from station k to station k + 1 (forward) over a stretch of 20 plain
//   tracks of its own, fed by detector k + 1; routes 383 .. 399 are second stretches beside
//   every 22nd ring route (their own tracks and detector). Every route has elements of its own,
//   so all of them can be set at once: harder than any layout the editor would make, where
//   routes share their elements. 8,000 tracks in all (the first 1,000 are the dense layout's,
//   on view 1; the rest on view 2);
// - level crossings in every eighth station, closed by a train arriving in the station before
//   and opened once it has arrived in the station after;
// - trains: kMovingTrains trains in every 23rd station, driven by the automatic route choice
//   (four of them by a train run, four by the timetable: a stop at every station), and
//   kStandingTrains trains standing in blocks off the ring;
// - turnouts lie in station blocks and follow their occupancy.
//
// The moving trains are moved by the train-movement simulation (one per train), as the
// editor's simulation moves one train: TrainMovers.
#include "data/config.h"
#include "engine/train_simulation.h"

#include <memory>
#include <vector>

namespace varex::test {

constexpr int kStations = 383;
constexpr int kRoutes = 400;
constexpr int kRouteElements = 20;
constexpr int kMovingTrains = 16;
constexpr int kStandingTrains = 80;
constexpr int kRunTrains = 4;       // trains 1 .. 4 follow a train run
constexpr int kTimetableTrains = 4; // trains 5 .. 8 run by the timetable

// The block of station k (0 .. 399, taken round the ring).
int StationBlock(int k);
// The detector of route k's stretch (0 .. kRoutes - 1).
int StretchDetector(int k);

// Every card count at its maximum (section "Karten").
ChannelCounts OperationCounts();

// Clears the tables and fills them with the layout (train runs included); no route set, the
// trains standing at red signals.
void OperationLayout();

// The trains of the train list, moving ones first.
std::vector<int> OperationTrains();

// Marks in hard's input images every block a train stands in (the first detector of a pseudo
// block), as "Varex ein" does in simulation.
void MarkTrainPlaces(TvarexHard& hard);

// Queues the set command of every ring route whose target holds no train and that is not set.
// Returns how many.
int QueueFreeRoutes();
// The number of routes set.
int RoutesSet();

// The operator's share of the work: once released behind a train, a route is set again. Call
// it now and then (say once a second): it queues at most `count` routes that are not set,
// start in a free block where no route starts and end in a free block, going round the route table.
class Operator {
public:
    void SetAgain(int count);

private:
    int next_ = 0;
};

// One train-movement simulation per moving train, writing the input images of one hardware
// component. Step() moves every train by one step (call it under the layout lock or not: each
// simulation takes the lock itself).
class TrainMovers {
public:
    // images: the component whose images the simulations write (the program's own in
    // simulation mode, or a separate one that a benchmark turns into input chains).
    explicit TrainMovers(TvarexHard* images);
    TrainMovers(const TrainMovers&) = delete;
    TrainMovers& operator=(const TrainMovers&) = delete;
    // Starts following every moving train from where it stands.
    void Start();
    // One step of moving train m's simulation (0 .. kMovingTrains - 1); 1 when it changed an
    // input.
    int StepOne(int m);
    // How many simulations stopped with a message (each is started again at its next step).
    int Stopped() const { return stopped_; }

private:
    std::vector<std::unique_ptr<TTrainSimulation>> sims_;
    int stopped_ = 0;
};

} // namespace varex::test
