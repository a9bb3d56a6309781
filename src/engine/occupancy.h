#pragma once
// Input scan and block occupancy: at the start of a scan the occupancy inputs are read and
// every LED that shows an input is switched off; then the scan's block passes (block_scan.h)
// hand every block, auxiliary block and pseudo block to BlockOccupied or BlockFree, which keep
// the block record, its symbols, the signals at its ends and its LEDs, request the block's
// automatic exit route and put the train number on the block.
//
// Control thread, layout lock held. Every number read from the tables (signals, routes,
// switches, trains, alternative blocks) is range-checked: a number outside its table raises
// RangeError, which the cycle reports with the block being processed.
namespace varex {

class TvarexHard;

// With real inputs (HardwareAktiv): reads the occupancy inputs into the images and switches off
// the occupied LEDs of the blocks, auxiliary blocks and detectors and the occupancy LEDs of
// every turnout; the later stages of the scan light them again. Does nothing in simulation.
void ReadAllInputs();

// The processing of block n found occupied: the occupied bit with the symbols, the end signals
// by `RiSig`, the block LEDs, once per occupation the automatic exit route along the `AltBlk`
// chain, and the train number.
void BlockOccupied(int Block);

// The processing of block n found free: a block that was occupied is cleared (a storage block
// keeps a booked train, block 600 takes an inactive train off the layout) with its end signals;
// its LED goes off and a train number left by a train that has moved on is taken back.
void BlockFree(int Block);

// The detector pass of the scan ("Melder"): detectors 1 to MelderAnzahl of hard, each one that
// reports occupied with its LED `Ledan` on, `Ledaus` off and `Belegt` set; one that no longer
// does with `Ledan` off and `Belegt` cleared (`Ledaus` keeps its state).
void ScanDetectors(TvarexHard& hard);

} // namespace varex
