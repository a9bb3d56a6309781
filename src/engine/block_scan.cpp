#include "engine/block_scan.h"

#include "data/block_tab.h"
#include "engine/engine_state.h"
#include "engine/occupancy.h"
#include "engine/self_check.h"
#include "platform/convert.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

// The eight detector fields of a block, in the order they are read.
std::array<std::int16_t, 8> DetectorFields(const TvarexBlock& b) {
    return {b.HPv, b.HPr, b.BPv, b.BPr, b.HPvK, b.HPrK, b.BPvK, b.BPrK};
}

// A field that is 0 reads entry 0 (most blocks have no detectors: eight times entry 0).
bool AnyDetector(const TvarexHard& hard, int block) {
    for (int d : DetectorFields(std::as_const(BlockTab)[block])) {
        if (hard.MelderBelegt[d] != 0) {
            return true;
        }
    }
    return false;
}

bool HandleBlock(const TvarexHard& hard, int i, bool input) {
    const bool occupied = input || AnyDetector(hard, i);
    if (occupied) {
        BlockOccupied(i);
    } else {
        BlockFree(i);
    }
    return occupied;
}

constexpr TMemoryInput kInputs[] = {
    Whole("BlockTab as a whole", [] { return std::uint64_t{BlockTab.AllWrites()}; }),
    Whole("hardware component", [] { return AddressStamp(&Varex()); }),
    Whole("HBlockAnzahl", [] { return std::uint64_t{Varex().HBlockAnzahl.load()}; }),
    PerElement("BlockTab", "the block's write count: its record (Stat, Zug, NoZNr, HBlock, BLed, "
                           "the detector fields)"),
    PerElement("BlockMel, HBlockMel", "the block's input, read in every scan"),
    PerElement("MelderBelegt", "the entries its detector fields name, read in every scan"),
    PerElement("LED images", "the image byte of its BLed, read in every scan"),
};
// (Checked block by block: a block's handling can change what a later block's reads.)
constexpr TMemoryDeclaration kBlockScan{"Block", kInputs};

} // namespace

void ScanBlocks() {
    const TvarexHard& hard = Varex();
    const int blocks = hard.BlockAnzahl.load();
    for (int i = 1; i <= blocks; ++i) {
        TraceNummer = i;
        HandleBlock(hard, i, hard.BlockMel[i] != 0);
    }
    const int hblocks = hard.HBlockAnzahl.load();
    for (int i = 201; i <= 200 + hblocks; ++i) {
        TraceNummer = i;
        HandleBlock(hard, i, hard.HBlockMel[i - 200] != 0);
    }
    for (int i = 201 + hblocks; i <= MaxBloecke; ++i) {
        TraceNummer = i;
        if (std::as_const(BlockTab)[i].HBlock != 0) {
            HandleBlock(hard, i, false);
        }
    }
}

TBlockScan::TBlockScan() : memory_(kBlockScan) {}

// A free block whose record and LED are as the last handling left them, whose inputs still
// show it free, stays free: its handling (BlockFree) would only switch off an LED that is off.
// It is passed over (with the observer told, as for any block); every other block is handled.
// Whether a record may have changed, BlockTab's write counts tell.
// Kept inline in the loops over the blocks, as most blocks are passed over.
[[gnu::always_inline]] inline void TBlockScan::Scan(TThreadState& thread, int i, bool input,
                                                    TvarexHard& leds) {
    TraceNummer = i;
    const Seen& seen = seen_[static_cast<std::size_t>(i)];
    if (seen.quiet && seen.writes == BlockTab.Writes(i)) {
        const TvarexHard& hard = thread.Hard;
        bool occupied = input || hard.MelderBelegt[seen.detector] != 0;
        for (int k = 1; k < seen.detectorCount && !occupied; ++k) {
            occupied = hard.MelderBelegt[moreDetectors_[static_cast<std::size_t>(i)]
                                                       [static_cast<std::size_t>(k - 1)]] != 0;
        }
        if (!occupied && (seen.led == nullptr || *seen.led == 0)) {
            if (thread.Probe) {
                thread.Probe("BlockFree " + IntToStr(i));
            }
            if (SelfChecking()) {
                SelfCheckElement("Block", "Block", i,
                                 [&hard, i, input] { HandleBlock(hard, i, input); });
            }
            return;
        }
    }
    Handle(thread, i, input, leds);
}

void TBlockScan::Run(TThreadState& thread) {
    TvarexHard& hard = thread.Hard;
    TvarexHard& leds = Varex();
    if (!memory_.CompareAndRestamp() || seen_.size() != TBlockTab::length + 1) {
        seen_.assign(TBlockTab::length + 1, Seen{});
        moreDetectors_.assign(TBlockTab::length + 1, {});
    }
    thread.TraceSub("Block");
    const int blocks = hard.BlockAnzahl.load();
    for (int i = 1; i <= blocks; ++i) {
        Scan(thread, i, hard.BlockMel[i] != 0, leds);
    }
    thread.TraceSub("Hilfsblock");
    const int hblocks = hard.HBlockAnzahl.load();
    for (int i = 201; i <= 200 + hblocks; ++i) {
        Scan(thread, i, hard.HBlockMel[i - 200] != 0, leds);
    }
    thread.TraceSub("Pseudoblock");
    for (int i = 201 + hblocks; i <= MaxBloecke; ++i) {
        Seen& seen = seen_[static_cast<std::size_t>(i)];
        const std::uint32_t writes = BlockTab.Writes(i);
        if (!seen.known || seen.writes != writes) {
            // Read anew; the block is handled when it is scanned.
            seen.auxiliary = std::as_const(BlockTab)[i].HBlock != 0;
            seen.writes = writes;
            seen.known = true;
            seen.quiet = false;
        }
        if (seen.auxiliary) {
            Scan(thread, i, false, leds);
        }
    }
    memory_.Restamp();
}

void TBlockScan::Handle(TThreadState& thread, int i, bool input, TvarexHard& leds) {
    Seen& seen = seen_[static_cast<std::size_t>(i)];
    seen.quiet = false;
    ++handled_;
    const bool occupied = input || AnyDetector(thread.Hard, i);
    if (thread.Probe) {
        thread.Probe(std::string(occupied ? "BlockOccupied " : "BlockFree ") + IntToStr(i));
    }
    if (occupied) {
        BlockOccupied(i);
    } else {
        BlockFree(i);
    }
    const TvarexBlock& b = std::as_const(BlockTab)[i];
    seen.writes = BlockTab.Writes(i);
    seen.auxiliary = b.HBlock != 0;
    seen.known = true;
    // The detectors it reads: the non-zero ones of its eight fields, then 0 when one of them is
    // 0 (entry 0 is read for a field that is 0).
    std::array<std::int16_t, 8> read{};
    std::size_t count = 0;
    bool zero = false;
    for (int d : DetectorFields(b)) {
        if (d == 0) {
            zero = true;
        } else {
            read[count++] = static_cast<std::int16_t>(d);
        }
    }
    if (zero) {
        read[count++] = 0;
    }
    seen.detector = read[0];
    seen.detectorCount = static_cast<std::uint8_t>(count);
    std::copy(read.begin() + 1, read.end(), moreDetectors_[static_cast<std::size_t>(i)].begin());
    // A free block's handling has just switched its LED, so the number names one (or none).
    const bool free = !occupied && (b.Stat & 1) == 0 && (b.Zug <= 0 || b.NoZNr != 0);
    seen.led = free ? leds.LedImage(b.BLed) : nullptr;
    seen.quiet = free && (seen.led == nullptr || *seen.led == 0);
}

} // namespace varex
