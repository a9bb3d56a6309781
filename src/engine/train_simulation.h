#pragma once
// The train-movement simulation: without hardware it moves one train through the layout by
// writing the occupancy images of the hardware component, as the detectors and block cards
// would report the train. The control engine reacts to the images as to real inputs (with
// HardwareAktiv 0 it does not read the inputs, so what is written here stays in effect).
//
// The train passes its block input after input in its direction: coming in forward it occupies
// the backward stop detector HPr, the backward brake detector BPr, the block itself, the
// forward brake detector BPv and the forward stop detector HPv (backward the other way round);
// a detector that serves both ends is occupied once, on the far side. Then it follows its
// current route (first entry of the train's Str) element by element into the next block.
// Movement steps and freeing steps alternate: an input stays occupied until one step after the
// next one was set (so the step that sets a block's last input takes no route element yet,
// and the input set last is never freed, also when it is the one set before). Steps during which
// the train stands (Vist not above Min), or a phase that finds no input, set nothing and need no
// freeing step. Detectors of tracks linked to a block and of level crossings are occupied but never
// freed here ("Alle Melder aus" frees them).
//
// Use (the editor's "Setzen", "Step" and the "Auto" timer, and tests):
//   TTrainSimulation sim;            // on the program's hardware component, Varex()
//   sim.Start(12);                   // "Setzen": follow train 12 from its block's first input
//   while (...) sim.Step();          // one step each; Stopped ends the simulation
// Step reads the layout tables under the layout lock (it may be called with the lock held)
// and writes only single image bytes, which the control thread reads without a lock.
// Nothing it reads is taken outside its table: bad numbers in the tables either stop the
// simulation with a message (Message()) or are passed over.
#include "data/varexhard.h"

#include <cstdint>
#include <string>

namespace varex {
struct TvarexStrasse;

// One input the simulation has occupied.
struct TSimMeldung {
    std::int32_t Art = 0;      // 0 none, 1 block, 2 auxiliary block, 3 detector
    std::int32_t Nummer = 0;   // block number (auxiliary blocks 201 on), or detector number
    std::int32_t Richtung = 0; // 1 forward, 2 backward
    std::int32_t Schritt = 0;  // 1 .. 5: which input of the block passage it was
    std::int32_t Block = 0;    // the block the train is passing
    bool operator==(const TSimMeldung&) const = default;
};

// What one step did.
enum class SimStepResult {
    Idle,    // nothing set or freed (no train, the train stands, no input found, waiting)
    Moved,   // a movement step occupied an input
    Freed,   // a freeing step freed the input set before the last one
    Stopped, // the simulation cannot go on (Message() tells why); the train is dropped
};

class TTrainSimulation {
public:
    // The images written are those of hard; nullptr: the program's component, Varex(), as it
    // is at each step.
    explicit TTrainSimulation(TvarexHard* hard = nullptr) : hard_(hard) {}

    // "Setzen": follows train zug (1 .. 400; 0 none) from the first input of the block it
    // stands in. Whatever the simulation has occupied stays occupied; SimAlt is kept, so the
    // next freeing step still frees the input set before.
    void Start(int zug);
    // The simulation ends: no train is followed (what is occupied stays).
    void Stop() { SimZug = 0; }
    // One simulation step (a timer tick or "Step"): a freeing step when the last step set an
    // input, else a movement step of the followed train. A train number outside 1 .. 400, a
    // train standing in no block or a block number outside 1 .. 600 stops the simulation:
    // Stopped, the reason in Message(), SimZug 0.
    SimStepResult Step();
    // The German text of the last stop.
    const std::string& Message() const { return message_; }

    // The state, as the step keeps it.
    std::int32_t SimZug = 0;      // the followed train, 0 none
    std::int16_t SimStrasse = -1; // the route followed, -1 none yet
    std::int16_t SimElement = -1; // index 0 .. 19 of the route element last taken, -1 before
    std::int16_t SimPhase = 0;    // next input of the block passage: 0 .. 4; 5 the block passed
    bool SimGesetzt = false;      // the last movement step set an input
    TSimMeldung SimNeu;           // the input set last, and the current block
    TSimMeldung SimAlt;           // the input set before it, freed by the next freeing step

    // The phase from which a passage goes on after the train turned, for the step it had
    // reached: 1 gives 5, 2 gives 4, 3 gives 3, 4 gives 2, 5 gives 1, anything else 0.
    static std::int16_t MirrorPhase(std::int32_t schritt);

private:
    SimStepResult Free();
    SimStepResult Move();
    // The next input of the passage of block b in the block's direction ZugRi; false when
    // the block number is outside 1 .. 600 (the simulation stopped).
    bool Passage(int b);
    void PassageDetector(int melder);
    // SimNeu becomes input nummer of kind art, at the passage's present phase.
    void Record(int art, int nummer);
    // Detector melder occupied; false when there is no such detector.
    bool OccupyDetector(int melder);
    // The route element after SimElement of the followed route.
    void TakeElement(const TvarexStrasse& route);
    SimStepResult Result() const;
    SimStepResult Halt(std::string message);

    TvarexHard& Hard() const { return hard_ != nullptr ? *hard_ : Varex(); }

    TvarexHard* hard_;
    std::string message_;
    bool occupied_ = false; // this movement step occupied an input
};

} // namespace varex
