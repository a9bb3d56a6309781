#pragma once
// Turnout, track and level-crossing occupancy: three stages of the scan (after the detector
// stage, before the LEDs are written out) carry the occupancy found by the input scan over to
// the elements that have no inputs of their own. Each sets TraceNummer to the element's number
// or index before it handles it, updates the record, both symbols and, for turnouts, the LEDs.
//
// Control thread, layout lock held. A detector, block or symbol number outside its table
// raises RangeError, which the cycle reports with the element.
namespace varex {

// Stage "Weiche": turnouts 1 to 256 from their detector or block (crossing turnouts also from
// the second pair), middle turnouts locked while occupied, occupancy shown only for turnouts
// held by a route or middle turnouts; LEDs of occupancy, and of the position while the desk is
// on.
void ScanTurnouts();
// Stage "Gleise": plain tracks from their block, or from their detector.
void ScanTracks();
// Stage "BahnUG": level crossings follow their block's status word.
void ScanCrossings();

} // namespace varex
