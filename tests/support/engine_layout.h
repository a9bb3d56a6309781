#pragma once
// A layout builder for engine tests. It starts from an empty layout (every table at its
// defaults, no symbols, empty growable tables) and puts elements in use one at a time, each
// with its detail and overview symbol (on no view), so that the engine's record-to-symbol
// refreshes and repaint requests find them. The destructor empties the layout again.
#include "platform/graphic_control.h"

#include <string>

namespace varex {
struct TvarexBlock;
struct TvarexStrasse;
struct TvarexStrecke;
struct TvarexTrenn;
struct TvarexWeiche;
struct TvarexZug;
} // namespace varex

namespace varex::test {

class EngineLayout {
public:
    EngineLayout();
    ~EngineLayout();
    EngineLayout(const EngineLayout&) = delete;
    EngineLayout& operator=(const EngineLayout&) = delete;

    // Back to the empty layout.
    void Reset();

    // Block n (1..600) in use, with symbols in the next free slot; area "30", track and train
    // number n.
    TvarexBlock& Block(int n);
    // Turnout n (1..256) in use, with symbols in the next free slot; not held by any route.
    TvarexWeiche& Turnout(int n);
    // Train n (1..400), named, standing nowhere, with no routes.
    TvarexZug& Train(int n);
    // A new signal, plain track or level crossing with symbols at its index; returns the index.
    int Signal();
    int Track();
    int Crossing();
    // A new route (no symbols): no elements, turnouts, signals or distant signals.
    int Route();
    // Single-track line n (1..16) in use, with symbols in the next free slot.
    TvarexStrecke& Line(int n);
    // Separation point n (1..30) in use (AnzTrenn at least n), with its symbol.
    TvarexTrenn& SeparationPoint(int n);
};

// Sets route element k (0..19) to element number num of kind typ ("B", "H", "P", "G", "U"),
// passage state 0.
void SetElement(TvarexStrasse& route, int k, int num, const char* typ);

// Whether the symbol asked to be repainted since the last call (takes the mark).
bool Repainted(TGraphicControl& symbol);

} // namespace varex::test
