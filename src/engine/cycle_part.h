#pragma once
// The parts of the control cycle, as the measurements and the flight recorder see them begin.
namespace varex {

// The parts of one cycle, in their order, as the measurement observer (trdAction::PartMark)
// sees them begin: the watchdog and the time, the once-a-second work, the scan stage's pause in
// simulation, its input read, block passes (blocks, auxiliary and pseudo blocks), detectors,
// turnouts, tracks, crossings, LED chains, route watch, crossing test and short circuits, then
// the encoder poll, the pulse timing with the dispatcher, the key stage, the drive stage and
// the block outputs; Release as it lets the layout lock go (and wakes the GUI thread); End
// when the cycle is over.
enum class CyclePart {
    Start,
    Second,
    ScanPause,
    Inputs,
    Blocks,
    Detectors,
    Turnouts,
    Tracks,
    Crossings,
    Leds,
    Routes,
    CrossingTest,
    ShortCircuits,
    Encoder,
    Pulses,
    Keys,
    Drive,
    BlockOutputs,
    Release,
    End,
};
inline constexpr int kCycleParts = static_cast<int>(CyclePart::End) + 1;
// The part's name ("Tracks").
const char* CyclePartName(CyclePart part);

} // namespace varex
