#pragma once
// The block passes of the scan: "Block" (blocks 1 to BlockAnzahl with their block inputs),
// "Hilfsblock" (blocks 201 to 200 + HBlockAnzahl with their auxiliary-block inputs) and
// "Pseudoblock" (the blocks above those whose HBlock is not 0, without an input of their own).
// A block is occupied when its input or the detector input of any of its eight detector fields
// is set, and is handled by BlockOccupied or BlockFree (occupancy.h). TraceNummer names the
// block being handled.
//
// Control thread, layout lock held.
#include "data/layout_record.h"
#include "data/varexhard.h"
#include "engine/memory.h"
#include "engine/thread_state.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varex {

// The three passes, every block handled (the inputs of Varex()).
void ScanBlocks();

// The block passes of one control thread, scan after scan: the same effects as ScanBlocks, but
// a free block is passed over while its last handling left it with nothing to do and nothing it
// reads has changed since: its record (BlockTab's write count), its inputs and its LED's image
// byte. Every block is handled anew after a write to the table as a whole, a change of the
// auxiliary block count or of the hardware component, and in the first scan. The observer hears
// "BlockFree" and the number of a block passed over, as of one handled.
class TBlockScan {
public:
    TBlockScan();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    // The three passes, each with its sub-stage named, the inputs of the thread's component.
    void Run(TThreadState& thread);
    // Blocks handled (not passed over) in this run of operation (for measurements).
    std::uint64_t Handled() const { return handled_; }

private:
    void Scan(TThreadState& thread, int i, bool input, TvarexHard& leds);
    void Handle(TThreadState& thread, int i, bool input, TvarexHard& leds);

    // What the scan saw of a block, as of BlockTab's count `writes` of the block's write
    // accesses. Sixteen bytes: the scan reads it for every block in every cycle.
    struct Seen {
        const ImageByte* led = nullptr; // BLed's image byte; null: an LED SetLed passes over
        std::uint32_t writes = 0;
        std::int16_t detector = 0;      // the first detector it reads (moreDetectors_: the others)
        std::uint8_t detectorCount = 0; // how many it reads
        bool quiet : 1 = false;         // free, and its free handling had nothing left to do
        bool auxiliary : 1 = false;     // HBlock not 0 (pseudo blocks are handled only then)
        bool known : 1 = false;         // read at all
    };
    static_assert(sizeof(Seen) <= 16);

    TMemory memory_;
    std::vector<Seen> seen_; // per block 0 .. 600
    // Per block, the detectors it reads after the first one.
    std::vector<std::array<std::int16_t, 7>> moreDetectors_;
    std::uint64_t handled_ = 0;
};

} // namespace varex
