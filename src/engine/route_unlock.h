#pragma once
// The steps that the releases of a route share (release after passage, ReleaseRoute,
// CancelRoute): a block freed from a train, the route's blocks, tracks and level crossings
// released, its start signal's marks and target signals cleared, its turnouts unlocked, its
// LEDs switched off, its single-track line and separation points given back, and its closing
// marks.
//
// Control thread (layout lock held). A number outside its table raises RangeError, a turnout
// entry that is no number and letter EConvertError, at the step that reads it.
#include <string>

namespace varex {

struct TvarexBlock;

// Frees block b from train T: its `Zug` when it is T, its `ZugVor` (and `ZugRi`) when it is T,
// and the `HBzug` of its main block when that is T.
void FreeBlockFromTrain(int b, int T);
// The train marks alone: `Zug` 0 when it is T, `ZugVor` and `ZugRi` 0 when `ZugVor` is T.
void DropTrainMarks(TvarexBlock& block, int T);
// The `HBzug` of the block's main block (when it has one) 0 when it is T.
void FreeMainBlockHold(const TvarexBlock& block, int T);
// A block of the route: freed from train T, its marks (`Stat`, `RiSig`, `VsM`) cleared, with
// routeLed also its route LED `FLed` off, and placed again.
void ReleaseRouteBlock(int b, int T, bool routeLed);
// A level crossing of the route: status cleared (with routeLed also its route LED `LedB`
// off), placed again, and its opening queued.
void ReleaseRouteCrossing(int u, bool routeLed);
// A track of the route: status and route mark cleared, placed again.
void ReleaseRouteTrack(int g);
// The start signal's route marks: status, route-monitoring lamp (`FuM`, `FuMb` and its desk
// LED, which nothing else would switch off once the lamp no longer blinks), start mark; placed
// again. Its aspect (`Wert`) is the caller's.
void ClearStartMarks(int sig);
// The target block's signals: no longer the end of the route; their reservation goes unless a
// route starts at them.
void ReleaseTargetSignals(const TvarexBlock& z);

// The route's turnout entries, in order up to the first empty one (entries whose number is 0
// or less are passed over): a turnout held by the route (`Fst`) loses one lock and its
// flank-protection mark, a lower-case entry also its flank count, an upper-case entry frees it
// (`Fst` -1, `Stat` 0, route LEDs off; with routeTrackLeds also the track LEDs `fgLedR`,
// `fgLedL`). A turnout held by no route or another one: a lower-case entry lowers the flank
// count, and the lock count when no route holds the turnout or more than one lock is on it.
// Counts never stay below 0; the lock LED `WVrM` goes off when no lock is left.
void ReleaseRouteTurnouts(int Strasse, bool routeTrackLeds);
// The route's LEDs off, in order up to the first entry 0.
void RouteLedsOff(int Strasse);
// The route's single-track line, once none of its blocks is marked any more: its direction
// state goes back by 2 (3 to 1, 2 to 0) and its lock LED off.
void ReleaseRouteLine(int Strasse);
// The route's separation point: with a direction change (its `Typ` above 0) every point in use
// back to 2 (typed) or 1 (untyped); otherwise only the route's own point back to 1.
void ResetRouteSeparationPoints(int Strasse);
// The closing marks: the target's route mark (unless a route continues from it) and its
// direction marks, the start's route mark; then the route is no longer set and belongs to no
// train.
void CloseRouteMarks(int Strasse);

// The text of the conversion error for a turnout entry that cannot be read.
std::string TurnoutEntryError(const std::string& entry);

} // namespace varex
