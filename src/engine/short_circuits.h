#pragma once
// The short-circuit check, the last step of the scan: reads the block cards' short-circuit
// inputs, switches the short-circuited blocks off and lists them in the main window's label
// `lbErr` (" KZ" and the block number per block, in block order), with the sound "err1.wav"
// when a new list appears.
//
// Control thread, layout lock held.
#include <string>

namespace varex {

void CheckShortCircuits();

// The list last written to lbErr (the engine is its only writer), compared with the new list.
extern std::string ShortCircuitList;

} // namespace varex
