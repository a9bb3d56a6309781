#pragma once
// Route release and cancel: the two operations that give back all a set route holds (its
// blocks, turnouts, signals, level crossings, plain tracks, single-track line and separation
// point), queuing the signal and crossing commands that put the route's signals to stop and
// open its crossings.
// - ReleaseRoute (command kind CmdReleaseRoute, and the train-run step "FsA") ends a route whose
//   train has been announced for its target block: the train's registration moves on to the
//   target block where no further route continues, and the train's pre-selected routes advance.
// - CancelRoute (command kind CmdCancelRoute) takes a route back unconditionally: the train
//   standing in its start block loses its pre-selected routes and its hold, and its block data
//   go back to the block it stands in.
//
// Control thread, inside a dispatcher pass, layout lock held. A route, block, signal, turnout,
// track or crossing number outside its table raises RangeError there, a turnout entry that is
// no number and letter EConvertError; what was changed before stays changed.
namespace varex {

void ReleaseRoute(int Strasse);
void CancelRoute(int Strasse);

} // namespace varex
