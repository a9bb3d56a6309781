#pragma once
// The hold of a train (`TvarexZug.TimerV`, milliseconds while `bHalt` is set). The record's
// field is 16 bits wide, too narrow for the automatic-exit pauses the editor allows (up to
// 60 s): the running hold is kept here in 32 bits, and the record's field shows it clamped to
// 0..32767. Every writer of a hold goes through SetHoldMs, so both always agree; the drive
// stage counts the hold down with LowerHoldMs. Under the layout lock.
#include <cstdint>

namespace varex {

// Sets train z's hold (negative counts as 0) and its record's TimerV (clamped). RangeError for
// a train outside 1..400.
void SetHoldMs(int z, std::int64_t ms);
// Train z's running hold in milliseconds. When the record's TimerV no longer agrees with it
// (written by a file or a page outside SetHoldMs), the record's value counts.
std::int32_t HoldMs(int z);
// Lowers train z's hold by elapsed milliseconds, not below 0.
void LowerHoldMs(int z, std::int64_t elapsed);

} // namespace varex
