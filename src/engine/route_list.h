#pragma once
// The pre-selected route list of a train: `TvarexZug.Str` (five routes, -1 empty; entry 1 the
// route the train is on or about to take), `TvarexZug.Block` (twenty blocks, 0 empty, -1 where
// the train changes direction) with the speed corrections `TvarexZug.Korr` beside them, and the
// train's stop data (brake and stop detectors and stop block per direction).
//
// AdvanceRouteList moves the lists on by one route once the train has passed its first route
// (release after passage, ReleaseRoute) or the operator deletes that route from the cab ("Fahr-
// strasse löschen"). It runs on the control thread, or on the GUI thread for the cab's route
// deletion, also while operation is off; it takes the layout lock itself.
#include <cstdint>

namespace varex {

struct TvarexZug;

// Advances train Zug's lists when route Strasse is its first pre-selected route (else nothing
// changes): switches off the drive power of the blocks the train has left before NachBlock,
// moves the block list on to NachBlock, shifts the routes, takes the stop data from the next
// route's target (or from NachBlock in both directions when no route follows), shows the
// route that became the first in panel 2 of the editor's status bar (AdvancedRoute), refreshes
// the cab's route labels when the train is the cab's and sets the train's Hp2 flag from its
// new first route. VonBlock, the route's start block, plays no part. A train outside 1..400 or
// a block outside 1..600 raises RangeError.
void AdvanceRouteList(int Strasse, int Zug, int NachBlock, int VonBlock = 0);

// The brake and stop detectors of block `block` on one of its sides (forwardSide: its V fields,
// else its R fields), the short-train ones for train z when it is short and the block has them,
// and the stop block: the block itself when one of the two is missing, never a pseudo block
// (above 200 + HBlockAnzahl). Written to brems, halt and haltBlock; the caller holds the layout
// lock. A block outside 1..600 raises RangeError before anything is written.
void SideDetectors(const TvarexZug& z, int block, bool forwardSide, std::int16_t& brems,
                   std::int16_t& halt, std::int16_t& haltBlock);

// The stop points of train Zug for block Block in direction Ri (1 forward, any other value
// backward): brake and stop detector of the block (its short-train detectors for a short train
// in a block that has them) and the stop block, which is the block itself when it lacks one of
// the two detectors, except for a pseudo block (above 200 + HBlockAnzahl).
void ApplyStopPoints(int Zug, int Block, int Ri);

} // namespace varex
