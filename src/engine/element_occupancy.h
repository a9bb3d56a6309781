#pragma once
// Turnout, track and level-crossing occupancy: three stages of the scan (after the detector
// stage, before the LEDs are written out) carry the occupancy found by the input scan over to
// the elements that have no inputs of their own. Each sets TraceNummer to the element's number
// or index before it handles it, updates the record, both symbols and, for turnouts, the LEDs.
//
// Control thread, layout lock held. A detector, block or symbol number outside its table
// raises RangeError, which the cycle reports with the element.
#include "data/block_tab.h"
#include "data/varexhard.h"
#include "engine/memory.h"
#include "engine/reader_index.h"
#include "platform/checked.h"

#include <cstdint>
#include <vector>

namespace varex {

// Stage "Weiche": turnouts 1 to 256 from their detector or block (crossing turnouts also from
// the second pair), middle turnouts locked while occupied, occupancy shown only for turnouts
// held by a route or middle turnouts; LEDs of occupancy, and of the position while the desk is
// on.
void ScanTurnouts();

// An input a turnout reads: the image and its entry (the turnout scan keeps two per turnout,
// so they are kept small).
struct TTurnoutInput {
    enum class Image : std::uint8_t { None, Detector, Block, AuxiliaryBlock };
    Image image = Image::None;
    std::uint16_t entry = 0;
    bool Occupied(const TvarexHard& hard) const;
};

// The inputs a turnout reads: its detector or its block, and a crossing turnout's second pair
// (none: nothing read).
struct TTurnoutInputs {
    TTurnoutInput input;
    TTurnoutInput inputD;
    bool Occupied(const TvarexHard& hard) const;
};

// The stage "Weiche" of one control thread, run scan after scan: the same effects as
// ScanTurnouts, but a turnout whose last handling left it quiet is passed over while its record
// (WeichenTab's write count) and its inputs stay as they were. Quiet: free (or occupied, but
// neither held by a route nor a middle turnout), its occupancy not shown, and nothing else for
// its handling to do: no middle turnout without a route that has a symbol to unlock, no
// position to show on the desk. Every turnout is handled after a write to the table as a whole,
// a change of the symbols' slots, of the auxiliary block count, of the desk switch (STEin) or of
// the hardware component, and in the first scan (its inputs: element_occupancy.cpp).
class TTurnoutScan {
public:
    TTurnoutScan();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    void Run();
    // Turnouts handled in the last scan (for tests and measurements).
    int Handled() const { return handled_; }

private:
    struct Seen {
        std::uint32_t writes = 0; // WeichenTab's count of the turnout's writes then
        TTurnoutInputs inputs;
        bool occupied = false; // what the inputs showed
        bool quiet = false;
    };
    static_assert(sizeof(Seen) <= 16);
    TMemory memory_;
    std::vector<Seen> seen_;      // per turnout 0 .. 256
    std::vector<int> passedOver_; // in the last scan (for the self-check)
    int handled_ = 0;
};
// Stage "Gleise": plain tracks from their block, or from their detector; a track that follows
// its detector or its block and detector gets its symbols refreshed when its status differs from
// what its detail symbol shows (so that a writer that forgot to refresh them is mended).
void ScanTracks();

// The stage "Gleise" of one control thread, run scan after scan: the same effects as
// ScanTracks, but a scan handles only the tracks whose inputs have changed since the scan
// before: their detector, or the status word or route mark of their block (whose record it reads
// only when BlockTab's write counts say it may have changed). It handles every
// track (and learns which inputs each one has) when it cannot know what changed: in its first
// scan, after any access that may have changed the track table (GleisTab's write generation)
// other than the engine's noted writes of single tracks (table_writes.h: those tracks are
// handled, unless one of them now reads another block or detector), or the track symbols' slots,
// after a change of the track count, of the hardware component or of GleisBM, and after a scan that
// raised an error. A track whose inputs are unchanged is left as it is by the full scan too: its
// status is what the scan made of the same inputs.
//
// What a track's detail symbol shows the scan knows while nothing but itself has written the
// track's status since the scan before (every writer of a track symbol's status writes the
// track's record): the status it left, which is then still the record's. Only the symbol of a
// track whose status someone else wrote is read. (Its inputs: element_occupancy.cpp.)
class TTrackScan {
public:
    TTrackScan();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    void Run();
    // Scans that handled every track (for tests).
    int FullScans() const { return fullScans_; }
    // Scans begun so far (the stages after it know by it whether they missed one).
    std::uint64_t Runs() const { return runs_; }
    // The status words of the tracks 0 .. AnzGleise - 1 as the last scan left them, for the
    // stages after it in the cycle: a compact copy of GleisTab's Status fields, or null once
    // the table may have changed since (its write generation) or without a scan.
    const std::int16_t* Statuses() const;
    // Whether that copy is current (the table is unchanged since the last scan).
    bool StatusesCurrent() const;
    // The tracks whose status word may differ from what the scan before this one left, in the
    // order of the table, each once: those the last scan handled, or after a full scan those
    // whose status it found changed. Null when any may have: without a scan, after a scan that
    // failed, and after a full scan that had no complete copy of the statuses before it.
    const std::vector<int>* StatusChanges() const;

private:
    void Full();
    // The tracks the engine has written since the last scan (noted writes, TrackWrites()) go
    // to changed_; false when the table may have changed otherwise, or a written track's
    // inputs changed.
    bool TakeWrites();
    void Handle(const std::vector<int>& tracks);
    // The copy of the statuses against the records (self-check).
    void CheckCopy() const;

    TMemory memory_;
    bool valid_ = false;
    bool complete_ = false; // the last scan ended: status_ holds every track as it left them
    bool allChanged_ = true;
    std::uint64_t runs_ = 0;
    int fullScans_ = 0;
    int count_ = -1;
    bool detectorsShown_ = false;
    std::uint64_t trackGeneration_ = 0;      // the table's write generation after the last scan
    std::vector<std::uint8_t> detectorSeen_; // per detector 0 .. 512: the input last handled
    std::vector<std::int32_t> blockSeen_;    // per block 0 .. 600: status word and route mark
    // Per block: BlockTab's write count when blockSeen_ was read. The records of the others are
    // not read.
    KeptElementWrites<TBlockTab> blockWrites_;
    TReaderIndex detectors_; // the tracks that read each detector
    TReaderIndex blocks_;    // the tracks that read each block
    std::vector<int> changed_;
    std::vector<int> written_;
    std::vector<std::int16_t> status_; // per track: its status word after the last scan
    std::vector<std::int16_t> block_;  // per track: the block and detector the scan learnt
    std::vector<std::int16_t> melder_;
};
// Stage "BahnUG": level crossings follow their block's status word.
void ScanCrossings();

// The stage "BahnUG" of one control thread, run scan after scan: the same effects as
// ScanCrossings, but a crossing is passed over while its record and its block's record are as
// the last scan left them (BahnUGTab's write generation, BlockTab's write counts): that scan left
// its status equal to its block's. Every crossing is handled after a write to either table as a
// whole, a change of the crossing count, an error, and in the first scan.
class TCrossingScan {
public:
    TCrossingScan();
    // Trusted no longer than the control thread's limit (memory.h).
    void LimitTrust(TTrustLimit& limit) { memory_.Limit(limit); }
    void Run();
    // Crossings handled in the last scan (for tests and measurements).
    int Handled() const { return handled_; }

private:
    struct Seen {
        std::uint32_t writes = 0; // BlockTab's count of the block's writes then
        std::int16_t block = 0;   // the crossing's block (0 or less: none)
        bool quiet = false;
    };
    TMemory memory_;
    std::vector<Seen> seen_; // per crossing
    int handled_ = 0;
};

} // namespace varex
