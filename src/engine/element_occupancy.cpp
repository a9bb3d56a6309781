#include "engine/element_occupancy.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/engine_state.h"
#include "engine/self_check.h"
#include "engine/table_writes.h"
#include "platform/checked.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace varex {

namespace {

// The input of a turnout's detector, or of its block when it has no detector: an auxiliary
// block in use reads its auxiliary input, any other number the block input.
// A number outside its image fails here (RangeError).
TTurnoutInput TurnoutInput(const TvarexHard& hard, int melder, int block) {
    using Image = TTurnoutInput::Image;
    auto in = [](const auto& image, Image kind, int entry) {
        (void)image[entry];
        return TTurnoutInput{kind, static_cast<std::uint16_t>(entry)};
    };
    if (melder > 0) {
        return in(hard.MelderBelegt, Image::Detector, melder);
    }
    if (block > 0) {
        if (block > 200 && block <= 200 + hard.HBlockAnzahl.load()) {
            return in(hard.HBlockMel, Image::AuxiliaryBlock, block - 200);
        }
        return in(hard.BlockMel, Image::Block, block);
    }
    return {};
}

// Taken before the turnout is handled: a number outside its table fails before anything is
// written.
TTurnoutInputs InputsOf(const TvarexHard& hard, const TvarexWeiche& w) {
    const TTurnoutInput input = TurnoutInput(hard, w.Melder, w.Block);
    return {input, w.Typ == 8 ? TurnoutInput(hard, w.MelderD, w.BlockD) : TTurnoutInput{}};
}

// Turnout n (record w, read through the const table) with what its inputs show. The record is
// opened for writing only for a change (the turnout scan follows WeichenTab's write counts).
// (n of the table's index type: the scan's loop passes it on without a copy of its own.)
void ScanTurnout(TvarexHard& hard, long long n, const TvarexWeiche& w, bool occupied) {
    const int k = SymbolPlace(TLayoutTable::Weichen, n);
    TWeiche* detail = k >= 0 ? &SymWeichen.At(k) : nullptr;
    TWeicheB* overview = k >= 0 ? &SymWeichenB.At(k) : nullptr;

    if (occupied && w.Mittel != 0) {
        if (w.VrMa != 1 || w.Liegt != 1) {
            TvarexWeiche& locked = WeichenTab[n];
            locked.VrMa = 1;
            locked.Liegt = 1;
        }
        if (detail != nullptr && (detail->Verriegelt != 1 || detail->Liegt != 1)) {
            detail->Verriegelt = 1;
            detail->Liegt = 1;
            detail->Refresh();
        }
    } else if (occupied && w.Fst < 0) {
        // The occupation of a turnout that no route holds is not shown.
        occupied = false;
    } else if (!occupied && w.Mittel != 0 && w.Fst < 0) {
        if (w.VrMa != 0) {
            WeichenTab[n].VrMa = 0;
        }
        if (detail != nullptr && detail->Verriegelt != 0) {
            detail->Verriegelt = 0;
            detail->Refresh();
        }
    }

    if (occupied) {
        if ((w.Stat & 1) == 0) {
            WeichenTab[n].Stat = ToInt16(w.Stat | 1);
            if (detail != nullptr) {
                detail->Status = w.Stat;
                overview->Status = w.Stat;
                detail->Refresh();
                overview->Refresh();
            }
        }
        hard.SetLed(w.fLedS, 0);
        hard.SetLed(w.bLedS, 1);
        if (w.Links != 0) {
            hard.SetLed(w.fLedL, 0);
            hard.SetLed(w.bLedL, 1);
            if (w.Fst >= 0) {
                hard.SetLed(w.fgLedL, 0);
                hard.SetLed(w.bgLedL, 1);
            }
        } else {
            hard.SetLed(w.fLedR, 0);
            hard.SetLed(w.bLedR, 1);
            if (w.Fst >= 0) {
                hard.SetLed(w.fgLedR, 0);
                hard.SetLed(w.bgLedR, 1);
            }
        }
    } else if ((w.Stat & 1) != 0) {
        WeichenTab[n].Stat = 0;
        if (detail != nullptr) {
            detail->Status = 0;
            overview->Status = 0;
            detail->Refresh();
            overview->Refresh();
        }
    } else if (detail != nullptr && STEin != 0 && w.Liegt != 0) {
        // The desk shows the position of a free turnout that lies.
        if (w.Links != 0) {
            hard.SetLed(w.fLedR, 0);
            hard.SetLed(w.fLedL, 1);
        } else {
            hard.SetLed(w.fLedL, 0);
            hard.SetLed(w.fLedR, 1);
        }
    }
}

// Element i's detail and overview symbol get the status word and are repainted.
template <typename Details, typename Overviews>
void SymbolsStatus(Details& details, Overviews& overviews, int i, int status) {
    auto& detail = details.At(i);
    auto& overview = overviews.At(i);
    detail.Status = status;
    overview.Status = status;
    detail.Refresh();
    overview.Refresh();
}

void TrackSymbolsStatus(int i, int status) {
    SymbolsStatus(SymGleise, SymGleiseB, i, status);
}

// One track of the scan (its index i for its symbols), read through g; its record is opened for
// writing by open() only to change it. symbolShowsRecord: its detail symbol is known to show
// the status the record holds now (else the symbol is read).
template <typename Open>
void ScanTrack(const TvarexHard& hard, const TvarexGleis& g, int i, bool detectorsShown,
               bool symbolShowsRecord, Open open) {
    auto setVsM = [&](std::uint8_t vsm) {
        if (g.VsM != vsm) {
            open().VsM = vsm;
        }
    };
    auto setStatus = [&](std::int16_t status) {
        if (g.Status != status) {
            open().Status = status;
        }
    };
    const int b = g.Block;
    if (g.Melder == -1) {
        // The track follows its block once a route has marked it.
        if (g.Status > 0) {
            const TvarexBlock& block = std::as_const(BlockTab)[b];
            setVsM(block.VsM);
            if (g.Status != block.Stat) {
                setStatus(block.Stat);
                TrackSymbolsStatus(i, g.Status);
            }
        }
        return;
    }
    const std::int16_t before = g.Status;
    if (b < 1) {
        if (hard.MelderBelegt[g.Melder] != 0) {
            setStatus(ToInt16(g.Status | 1));
        } else if ((g.Status & 1) != 0) {
            setStatus(0);
        }
    } else {
        const TvarexBlock& block = std::as_const(BlockTab)[b];
        setVsM(block.VsM);
        if (g.Melder > 0 && detectorsShown) {
            setStatus(hard.MelderBelegt[g.Melder] != 0 ? block.Stat : ToInt16(block.Stat & 6));
        } else {
            setStatus(block.Stat);
        }
    }
    // A track without symbols is an error all the same.
    const TGleis& detail = SymGleise.At(i);
    const int shown = symbolShowsRecord ? before : detail.Status;
    if (g.Status != shown) {
        TrackSymbolsStatus(i, g.Status);
    }
}
} // namespace

bool TTurnoutInput::Occupied(const TvarexHard& hard) const {
    switch (image) {
    case Image::Detector:
        return hard.MelderBelegt[entry] != 0;
    case Image::Block:
        return hard.BlockMel[entry] != 0;
    case Image::AuxiliaryBlock:
        return hard.HBlockMel[entry] != 0;
    case Image::None:
        break;
    }
    return false;
}

bool TTurnoutInputs::Occupied(const TvarexHard& hard) const {
    return input.Occupied(hard) || inputD.Occupied(hard);
}

void ScanTurnouts() {
    TvarexHard& hard = Varex();
    for (int n = 1; n <= MaxWeichen; ++n) {
        TraceNummer = n;
        const TvarexWeiche& w = std::as_const(WeichenTab)[n];
        ScanTurnout(hard, n, w, InputsOf(hard, w).Occupied(hard));
    }
}

namespace {

constexpr TMemoryInput kTurnoutScanInputs[] = {
    Whole("WeichenTab as a whole", [] { return std::uint64_t{WeichenTab.AllWrites()}; }),
    Whole("SymWeichen", [] { return SymWeichen.Generation(); }),
    Whole("SymWeichenB", [] { return SymWeichenB.Generation(); }),
    Whole("HBlockAnzahl", [] { return std::uint64_t{Varex().HBlockAnzahl.load()}; }),
    Whole("STEin", [] { return std::uint64_t{STEin}; }),
    Whole("hardware component", [] { return AddressStamp(&Varex()); }),
    PerElement("WeichenTab", "the turnout's write count: its record (Melder, Block, MelderD, "
                             "BlockD, Typ, Mittel, Fst, Stat, Liegt, Index)"),
    PerElement("MelderBelegt, BlockMel, HBlockMel",
               "the entries its inputs read and what they showed, compared in every scan"),
    PerElement("symbols' Verriegelt", "read only for a middle turnout, which is never passed over"),
};
// (Checked turnout by turnout: a freed turnout shows its position on the desk only in the scan
// after, so a second full pass may still change something.)
constexpr TMemoryDeclaration kTurnoutScan{"Weiche", kTurnoutScanInputs};

} // namespace

TTurnoutScan::TTurnoutScan() : memory_(kTurnoutScan) {}

void TTurnoutScan::Run() {
    TvarexHard& hard = Varex();
    if (!memory_.CompareAndRestamp() || seen_.size() != MaxWeichen + 1) {
        seen_.assign(MaxWeichen + 1, Seen{});
    }
    handled_ = 0;
    passedOver_.clear();
    for (int n = 1; n <= MaxWeichen; ++n) {
        TraceNummer = n;
        Seen& seen = seen_[static_cast<std::size_t>(n)];
        if (seen.quiet && seen.writes == WeichenTab.Writes(n) &&
            seen.inputs.Occupied(hard) == seen.occupied) {
            if (SelfChecking()) {
                passedOver_.push_back(n);
            }
            continue;
        }
        seen.quiet = false;
        handled_ += 1;
        const TvarexWeiche& w = std::as_const(WeichenTab)[n];
        const TTurnoutInputs inputs = InputsOf(hard, w);
        const bool occupied = inputs.Occupied(hard);
        ScanTurnout(hard, n, w, occupied);
        const bool symbol = HasSymbol(TLayoutTable::Weichen, n);
        const bool shown = occupied && (w.Mittel != 0 || w.Fst >= 0);
        seen.writes = WeichenTab.Writes(n);
        seen.inputs = inputs;
        seen.occupied = occupied;
        seen.quiet = !shown && (w.Stat & 1) == 0 && !(symbol && w.Mittel != 0 && w.Fst < 0) &&
                     !(symbol && STEin != 0 && w.Liegt != 0);
    }
    memory_.Restamp();
    // (A turnout's handling reads nothing another one's writes: they are checked together.)
    SelfCheckElements("Weiche", "Weiche", passedOver_, [&hard](int n) {
        const TvarexWeiche& w = std::as_const(WeichenTab)[n];
        ScanTurnout(hard, n, w, InputsOf(hard, w).Occupied(hard));
    });
}

void ScanTracks() {
    TvarexHard& hard = Varex();
    const bool detectorsShown = GleisBM.load() != 0;
    for (int i = 0; i < AnzGleise; ++i) {
        TraceNummer = i;
        ScanTrack(hard, std::as_const(GleisTab)[i], i, detectorsShown, false,
                  [i]() -> TvarexGleis& { return GleisTab[i]; });
    }
}

namespace {

// A block's inputs to the tracks that follow it: its status word and its route mark.
std::int32_t BlockInputs(const TvarexBlock& b) {
    return static_cast<std::int32_t>(b.Stat) * 256 + b.VsM;
}

constexpr int kDetectorSlots = decltype(TvarexHard::MelderBelegt)::high + 1;
constexpr int kBlockSlots = MaxBloecke + 1;

constexpr TMemoryInput kTrackScanInputs[] = {
    Whole("hardware component", [] { return AddressStamp(&Varex()); }),
    Whole("GleisBM", [] { return std::uint64_t{GleisBM.load() != 0}; }),
    Whole("AnzGleise", [] { return static_cast<std::uint64_t>(AnzGleise); }),
    Whole("SymGleise", [] { return SymGleise.Generation(); }),
    Whole("SymGleiseB", [] { return SymGleiseB.Generation(); }),
    PerElement("GleisTab", "its write generation; the engine's noted writes of single tracks are "
                           "taken track by track (a written track is handled, unless it now reads "
                           "another block or detector)"),
    PerElement("BlockTab", "the Stat and VsM of every block a track reads, read anew when the "
                           "block's write count differs (KeptElementWrites)"),
    PerElement("MelderBelegt", "every entry a track reads, compared in every scan"),
    PerElement("SymGleise's Status", "the status the scan left, while the record still holds it "
                                     "(every writer of a track symbol's status writes the record)"),
};
constexpr TMemoryDeclaration kTrackScan{"Gleise", kTrackScanInputs, ScanTracks};

} // namespace

TTrackScan::TTrackScan() : memory_(kTrackScan) {}

void TTrackScan::Run() {
    TvarexHard& hard = Varex();
    runs_ += 1;
    const bool unchanged = memory_.CompareAndRestamp();
    if (!valid_ || !unchanged || !TakeWrites()) {
        Full();
        memory_.Restamp();
        memory_.Check();
        CheckCopy();
        return;
    }
    // The inputs are taken before the tracks are handled: an input that changes meanwhile is
    // found changed again next time, never missed.
    complete_ = false;
    allChanged_ = false;
    for (int d : detectors_.Used()) {
        const std::uint8_t now = hard.MelderBelegt[d];
        std::uint8_t& seen = detectorSeen_[static_cast<std::size_t>(d)];
        if (now != seen) {
            seen = now;
            const std::vector<int>& tracks = detectors_.Readers(d);
            changed_.insert(changed_.end(), tracks.begin(), tracks.end());
        }
    }
    blockWrites_.ForgetIfWrittenWhole(BlockTab);
    for (int b : blocks_.Used()) {
        if (!blockWrites_.Take(BlockTab, b)) {
            continue; // its record not opened for writing since it was read
        }
        const std::int32_t now = BlockInputs(std::as_const(BlockTab)[b]);
        std::int32_t& seen = blockSeen_[static_cast<std::size_t>(b)];
        if (now != seen) {
            seen = now;
            const std::vector<int>& tracks = blocks_.Readers(b);
            changed_.insert(changed_.end(), tracks.begin(), tracks.end());
        }
    }
    if (!changed_.empty()) {
        // In the order of the table, as the full scan meets them.
        std::sort(changed_.begin(), changed_.end());
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
        Handle(changed_);
    }
    if (count_ > 0) {
        TraceNummer = count_ - 1; // as the full scan leaves it
    }
    complete_ = true;
    memory_.Restamp();
    memory_.Check();
    CheckCopy();
}

// The whole table in one pass: each track's inputs are learnt, the track is handled as
// ScanTracks handles it, and its status is remembered (and compared with the copy of the scan
// before, when that one is complete).
void TTrackScan::Full() {
    TvarexHard& hard = Varex();
    const int count = AnzGleise;
    const bool comparable = complete_ && count == count_ &&
                            status_.size() == static_cast<std::size_t>(std::max(count, 0));
    valid_ = false;
    complete_ = false;
    allChanged_ = !comparable;
    fullScans_ += 1;
    detectorsShown_ = GleisBM.load() != 0;
    detectors_.Clear(kDetectorSlots);
    blocks_.Clear(kBlockSlots);
    detectorSeen_.resize(kDetectorSlots);
    blockSeen_.resize(kBlockSlots);
    blockWrites_.Forget(BlockTab);
    changed_.clear();
    // The table is walked directly; a count beyond it fails at its end, as an access would.
    const int held = std::min<int>(count, GleisTab.Length());
    // Read through the const table; a track is opened only for a write (the flight recorder
    // notes every record, or table, opened).
    const TvarexGleis* const tracks = std::as_const(GleisTab).data();
    status_.resize(static_cast<std::size_t>(std::max(held, 0)));
    block_.resize(status_.size());
    melder_.resize(status_.size());
    for (int i = 0; i < held; ++i) {
        const TvarexGleis& g = tracks[i];
        const int b = g.Block;
        const int d = g.Melder;
        block_[static_cast<std::size_t>(i)] = g.Block;
        melder_[static_cast<std::size_t>(i)] = g.Melder;
        // Numbers outside their tables make the scan fail; such a scan is not remembered.
        const bool blockRead = d == -1 || b >= 1;
        const bool detectorRead = d != -1 && (b < 1 || (d > 0 && detectorsShown_));
        // An input is taken when the first track that reads it is handled: one that changes
        // later on is found changed next time, never missed.
        if (blockRead && b >= 1 && b < kBlockSlots && blocks_.Add(b, i)) {
            blockSeen_[static_cast<std::size_t>(b)] = BlockInputs(std::as_const(BlockTab)[b]);
            blockWrites_.Note(BlockTab, b);
        }
        if (detectorRead && d >= 0 && d < kDetectorSlots && detectors_.Add(d, i)) {
            detectorSeen_[static_cast<std::size_t>(d)] = hard.MelderBelegt[d];
        }
        std::int16_t& copy = status_[static_cast<std::size_t>(i)];
        const std::int16_t before = g.Status;
        try {
            // (What the scan left it showed, while the record still holds it.)
            ScanTrack(hard, g, i, detectorsShown_, comparable && before == copy,
                      [i]() -> TvarexGleis& { return GleisTab[i]; });
        } catch (...) {
            TraceNummer = i;
            memory_.Forget();
            throw;
        }
        if (comparable && copy != g.Status) {
            changed_.push_back(i);
        }
        copy = g.Status;
    }
    if (held > 0) {
        TraceNummer = held - 1;
    }
    if (count > held) {
        TraceNummer = held;
        (void)std::as_const(GleisTab)[held];
    }
    trackGeneration_ = GleisTab.Generation();
    count_ = count;
    valid_ = true;
    complete_ = true;
}

bool TTrackScan::TakeWrites() {
    changed_.clear();
    if (GleisTab.Generation() == trackGeneration_) {
        return true;
    }
    if (!TrackWrites().Since(trackGeneration_, GleisTab.Generation(), written_)) {
        return false;
    }
    const GrowTable<TvarexGleis>& table = GleisTab;
    for (int i : written_) {
        const auto slot = static_cast<std::size_t>(i);
        if (i < 0 || slot >= status_.size() || table[i].Block != block_[slot] ||
            table[i].Melder != melder_[slot]) {
            return false;
        }
        changed_.push_back(i);
    }
    return true;
}

void TTrackScan::Handle(const std::vector<int>& tracks) {
    TvarexHard& hard = Varex();
    for (int i : tracks) {
        std::int16_t& copy = status_[static_cast<std::size_t>(i)];
        try {
            // Read through the const table; a track is opened only for a write (the flight
            // recorder notes every record, or table, opened).
            const TvarexGleis& g = std::as_const(GleisTab)[i];
            ScanTrack(hard, g, i, detectorsShown_, g.Status == copy,
                      [i]() -> TvarexGleis& { return GleisTab[i]; });
            copy = g.Status;
        } catch (...) {
            valid_ = false;
            TraceNummer = i;
            throw;
        }
    }
    trackGeneration_ = GleisTab.Generation();
}

void TTrackScan::CheckCopy() const {
    if (!SelfChecking()) {
        return;
    }
    for (int i = 0; i < count_ && static_cast<std::size_t>(i) < status_.size(); ++i) {
        const int record = std::as_const(GleisTab)[i].Status;
        if (status_[static_cast<std::size_t>(i)] != record) {
            SelfCheckFailed("Gleise", "the scan's copy of GleisTab[" + std::to_string(i) +
                                          "].Status is " +
                                          std::to_string(status_[static_cast<std::size_t>(i)]) +
                                          ", the record holds " + std::to_string(record));
            return;
        }
    }
}

const std::vector<int>* TTrackScan::StatusChanges() const {
    if (!complete_ || allChanged_) {
        return nullptr;
    }
    return &changed_;
}

bool TTrackScan::StatusesCurrent() const {
    return valid_ && GleisTab.Generation() == trackGeneration_ && AnzGleise == count_;
}

const std::int16_t* TTrackScan::Statuses() const {
    return StatusesCurrent() ? status_.data() : nullptr;
}

namespace {

// Crossing i (record u, with a block) takes its block's status word. The record is opened for
// writing only for a change: the crossing scan takes a write access as a change.
void FollowBlock(int i, const TvarexBahnUG& u) {
    const int stat = std::as_const(BlockTab)[u.Block].Stat;
    if (u.Status != stat) {
        BahnUGTab[i].Status = ToInt16(stat);
        SymbolsStatus(SymBahnUG, SymBahnUGB, i, stat);
    }
}

} // namespace

void ScanCrossings() {
    for (int i = 0; i < AnzBahnUG; ++i) {
        TraceNummer = i;
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        if (u.Block > 0) {
            FollowBlock(i, u);
        }
    }
}

namespace {

constexpr TMemoryInput kCrossingScanInputs[] = {
    Whole("AnzBahnUG", [] { return static_cast<std::uint64_t>(AnzBahnUG); }),
    Whole("BahnUGTab", [] { return BahnUGTab.Generation(); }),
    Whole("BlockTab as a whole", [] { return std::uint64_t{BlockTab.AllWrites()}; }),
    PerElement("BlockTab", "the write count of the crossing's block (its Stat)"),
};
constexpr TMemoryDeclaration kCrossingScan{"BahnUG", kCrossingScanInputs, ScanCrossings};

} // namespace

TCrossingScan::TCrossingScan() : memory_(kCrossingScan) {}

void TCrossingScan::Run() {
    handled_ = 0;
    const int count = AnzBahnUG;
    if (!memory_.CompareAndRestamp()) {
        seen_.assign(static_cast<std::size_t>(std::max(count, 0)), Seen{});
    }
    for (int i = 0; i < count; ++i) {
        TraceNummer = i;
        Seen& seen = seen_[static_cast<std::size_t>(i)];
        if (seen.quiet && (seen.block <= 0 || seen.writes == BlockTab.Writes(seen.block))) {
            continue;
        }
        handled_ += 1;
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[i];
        if (u.Block > 0) {
            FollowBlock(i, u);
            seen.writes = BlockTab.Writes(u.Block);
        }
        seen.block = u.Block;
        seen.quiet = true;
    }
    // The scan's own writes are in what it has seen. (A scan that fails keeps nothing: when it
    // wrote anything, the next one handles every crossing.)
    memory_.Restamp();
    memory_.Check();
}

} // namespace varex
