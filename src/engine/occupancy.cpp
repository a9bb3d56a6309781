#include "engine/occupancy.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/layout_tables.h"
#include "data/melder_tab.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/run_step.h"
#include "platform/checked.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <array>
#include <utility>

namespace varex {

namespace {

// Storage blocks 456 .. 599 keep a train booked into them occupied; block 600 is where trains
// leave the layout.
constexpr int kLastStorageBlock = MaxBloecke - 1;

bool IsStorageBlock(int n) {
    return n >= ErsterPaternosterBlock && n <= kLastStorageBlock;
}

// The block's symbols get the status word (and the train-number colour when asked) and are
// repainted; a block without symbols changes its record only.
void BlockSymbolsStatus(int n, bool clearColour) {
    const int k = SymbolPlace(TLayoutTable::Bloecke, n);
    if (k < 0) {
        return;
    }
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    THauptgleis& detail = SymHGleise.At(k);
    THauptgleisB& overview = SymHGleiseB.At(k);
    detail.Status = b.Stat;
    overview.Status = b.Stat;
    if (clearColour) {
        detail.ZugNrFarbe = 0;
        overview.ZugNrFarbe = 0;
    }
    detail.Refresh();
    overview.Refresh();
}

// The end signals of a block: RiSig 1 the forward signal, 2 the backward signal, any other
// value both (forward first). On occupation a RiSig of 0 selects none.
std::array<int, 2> EndSignals(const TvarexBlock& b, bool occupation) {
    switch (b.RiSig) {
    case 0:
        return occupation ? std::array<int, 2>{-1, -1} : std::array<int, 2>{b.SigV, b.SigR};
    case 1:
        return {b.SigV, -1};
    case 2:
        return {b.SigR, -1};
    default:
        return {b.SigV, b.SigR};
    }
}

// Route r may be requested as the exit route of block cb: it is not set, its target is free
// when the block asks for that, its start signal is not locked, and a train stands at its start.
bool ExitRouteRequestable(const TvarexBlock& cb, int r) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[r];
    if (route.Aktiv != 0) {
        return false;
    }
    if (cb.ZielFrei != 0 && std::as_const(BlockTab)[route.Nach].Stat > 0) {
        return false;
    }
    if (route.StartS >= 0 && std::as_const(SignalTab)[route.StartS].SpM != 0) {
        return false;
    }
    return std::as_const(BlockTab)[route.Von].Zug != 0;
}

// The automatic exit route of block n for train z: tried along the chain of alternative blocks
// (the block's own exit route when it has none), the first that may be requested is queued
// (QueueAutomaticRoute: on the journal).
// The walk visits every block at most once, so a chain that loops without coming back to n
// ends all the same.
void RequestExitRoute(int n, int z) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    const bool forward = zug.RiIst == 1;
    const int exitRoute = forward ? b.FaFstV : b.FaFstR;
    const int exitSwitch = forward ? b.SFaFstV : b.SFaFstR;
    if (exitRoute < 0 || b.Stat <= 1 || SchalterTab[exitSwitch].bEin == 0) {
        return;
    }
    std::array<bool, MaxBloecke + 1> visited{};
    int current = b.AltBlk != 0 ? b.AltBlk : n;
    while (current > 0) {
        const TvarexBlock& cb = std::as_const(BlockTab)[current];
        if (visited[static_cast<std::size_t>(current)]) {
            return;
        }
        visited[static_cast<std::size_t>(current)] = true;
        const int r = forward ? cb.FaFstV : cb.FaFstR;
        if (r >= 0 && ExitRouteRequestable(cb, r)) {
            if (const int vr = std::as_const(StrassenTab)[r].VR; vr != 0) {
                QueueAutomaticRoute(z, vr, r);
            }
            return;
        }
        current = cb.AltBlk;
        if (current == n) {
            return;
        }
    }
}

} // namespace

void ReadAllInputs() {
    if (HardwareAktiv.load() == 0) {
        return;
    }
    TvarexHard& hard = Varex();
    std::int32_t block = 0;
    std::int32_t hblock = 0;
    std::int32_t melder = 0;
    std::int32_t kz = 0;
    hard.ScanOccupancy(block, hblock, melder, kz);
    const int blocks = hard.BlockAnzahl.load();
    for (int i = 1; i <= blocks; ++i) {
        TraceNummer = i;
        hard.SetLed(std::as_const(BlockTab)[i].BLed, 0);
    }
    const int hblocks = hard.HBlockAnzahl.load();
    for (int i = 201; i <= 200 + hblocks; ++i) {
        TraceNummer = i;
        hard.SetLed(std::as_const(BlockTab)[i].BLed, 0);
    }
    const int detectors = hard.MelderAnzahl.load();
    for (int i = 1; i <= detectors; ++i) {
        TraceNummer = i;
        hard.SetLed(std::as_const(MelderTab)[i].Ledan, 0);
    }
    for (int i = 1; i <= MaxWeichen; ++i) {
        TraceNummer = i;
        const TvarexWeiche& w = std::as_const(WeichenTab)[i];
        for (int led : {w.bLedS, w.bLedR, w.bLedL, w.bgLedR, w.bgLedL}) {
            hard.SetLed(led, 0);
        }
    }
    TraceNummer = 0;
}

void BlockOccupied(int n) {
    // The record is opened for writing only for a change (as in BlockFree): a block that
    // stays occupied is read in every scan.
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    if (IsStorageBlock(n) && b.FstZiel < 0) {
        return;
    }
    if ((b.Stat & 1) == 0) {
        BlockTab[n].Stat = ToInt16(b.Stat | 1);
        BlockSymbolsStatus(n, false);
    }
    for (int sig : EndSignals(b, true)) {
        if (sig < 0) {
            continue;
        }
        if (std::as_const(SignalTab)[sig].Status != b.Stat) {
            TSignal& detail = SymSignale.At(sig);
            TSignalB& overview = SymSignaleB.At(sig);
            detail.Status = b.Stat;
            SignalTab[sig].Status = b.Stat;
            detail.Refresh();
            overview.Status = b.Stat;
            overview.Refresh();
        }
    }
    SetLed(b.BLed, 1);
    SetLed(b.FLed, 0);

    if (b.Zug <= 0) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[b.Zug];
    if (zug.Block[1] == n) {
        return;
    }
    if (b.FaErledigt != 0) {
        return;
    }
    BlockTab[n].FaErledigt = 1;
    RequestExitRoute(n, b.Zug);

    if (b.NoZNr != 0 || zug.NrFpl.size() <= 2 || !(b.ZugNr == b.Gleis)) {
        return;
    }
    BlockTab[n].ZugNr = zug.NrFpl.view();
    ArToBlock(n);
}

void BlockFree(int n) {
    // The record is opened for writing only for a change: the block scan and the route watch
    // take a block whose record was opened for writing as changed.
    if ((std::as_const(BlockTab)[n].Stat & 1) != 0) {
        const TvarexBlock& b = std::as_const(BlockTab)[n];
        if (n == MaxBloecke) {
            const int z = b.Zug;
            if (z > 0 && std::as_const(ZugTab)[z].InAkt != 0) {
                // The inactive train leaves the layout.
                TvarexZug& zug = ZugTab[z];
                zug.BremsV = zug.BremsR = 0;
                zug.HaltV = zug.HaltR = 0;
                zug.HaltBV = zug.HaltBR = 0;
                for (auto& str : zug.Str) {
                    str = -1;
                }
                for (auto& blk : zug.Block) {
                    blk = 0;
                }
                zug.bHalt = 1;
                zug.Vsoll = zug.Min;
                zug.Vist = zug.Min;
                zug.Ort = 0;
                BlockVerlassen(BlockTab[n]);
                if (b.HBlock > 0) {
                    BlockTab[b.HBlock].HBzug = 0;
                }
                if (const int k = SymbolPlace(TLayoutTable::Bloecke, n); k >= 0) {
                    const std::string gleis = Win1252ToUtf8(b.Gleis.view());
                    SymHGleise.At(k).ZugNrText = gleis;
                    SymHGleiseB.At(k).ZugNrText = gleis;
                }
                BlockSymbolsStatus(n, true);
            } else {
                BlockTab[n].Stat = 0;
                BlockSymbolsStatus(n, z > 0);
            }
        } else if (IsStorageBlock(n)) {
            const int z = b.Zug;
            if (!(z > 0 && std::as_const(ZugTab)[z].Ort == n)) {
                BlockTab[n].Stat = 0;
                BlockSymbolsStatus(n, false);
            }
        } else {
            TvarexBlock& freed = BlockTab[n];
            freed.Stat = 0;
            freed.FaErledigt = 0;
            BlockSymbolsStatus(n, false);
        }
        for (int sig : EndSignals(b, false)) {
            if (sig < 0) {
                continue;
            }
            TSignal& detail = SymSignale.At(sig);
            if (detail.Status > 0) {
                TvarexSignal& s = SignalTab[sig];
                TSignalB& overview = SymSignaleB.At(sig);
                detail.Status = 0;
                s.Status = 0;
                detail.Refresh();
                overview.Status = 0;
                overview.Refresh();
            }
        }
    }
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    SetLed(b.BLed, 0);
    if (b.NoZNr == 0 && b.Zug > 0 && std::as_const(ZugTab)[b.Zug].Ort != n &&
        !(b.ZugNr == b.Gleis)) {
        TvarexBlock& shown = BlockTab[n];
        shown.ZugNr = shown.Gleis.view();
        shown.ZugStat = 0;
        ArToBlock(n);
    }
}

void ScanDetectors(TvarexHard& hard) {
    const int detectors = hard.MelderAnzahl.load();
    for (int i = 1; i <= detectors; ++i) {
        TraceNummer = i;
        // Read through the const table: a detector is opened only for a change of its state
        // (the flight recorder notes every record opened, and the table's counts move).
        const TvarexMelder& m = std::as_const(MelderTab)[i];
        if (hard.MelderBelegt[i] == 1) {
            hard.SetLed(m.Ledan, 1);
            hard.SetLed(m.Ledaus, 0);
            if (m.Belegt != 1) {
                MelderTab[i].Belegt = 1;
            }
        } else if (m.Belegt != 0) {
            hard.SetLed(m.Ledan, 0);
            MelderTab[i].Belegt = 0;
        }
    }
}

} // namespace varex
