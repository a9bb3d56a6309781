#include "engine/element_occupancy.h"

#include "data/config.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "platform/checked.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

namespace varex {

namespace {

// The input of a turnout's detector, or of its block when it has no detector: an auxiliary
// block in use reads its auxiliary input, any other number the block input.
bool TurnoutInput(TvarexHard& hard, int melder, int block) {
    if (melder > 0) {
        return hard.MelderBelegt[melder] != 0;
    }
    if (block > 0) {
        if (block > 200 && block <= 200 + hard.HBlockAnzahl.load()) {
            return hard.HBlockMel[block - 200] != 0;
        }
        return hard.BlockMel[block] != 0;
    }
    return false;
}

void ScanTurnout(TvarexHard& hard, TvarexWeiche& w) {
    bool occupied = TurnoutInput(hard, w.Melder, w.Block);
    if (w.Typ == 8 && TurnoutInput(hard, w.MelderD, w.BlockD)) {
        occupied = true;
    }
    TWeiche* detail = w.Index > 0 ? &SymWeichen.At(w.Index - 1) : nullptr;
    TWeicheB* overview = w.Index > 0 ? &SymWeichenB.At(w.Index - 1) : nullptr;

    if (occupied && w.Mittel != 0) {
        w.VrMa = 1;
        w.Liegt = 1;
        if (detail != nullptr && (detail->Verriegelt != 1 || detail->Liegt != 1)) {
            detail->Verriegelt = 1;
            detail->Liegt = 1;
            detail->Refresh();
        }
    } else if (occupied && w.Fst < 0) {
        // The occupation of a turnout that no route holds is not shown.
        occupied = false;
    } else if (!occupied && w.Mittel != 0 && w.Fst < 0) {
        w.VrMa = 0;
        if (detail != nullptr && detail->Verriegelt != 0) {
            detail->Verriegelt = 0;
            detail->Refresh();
        }
    }

    if (occupied) {
        if ((w.Stat & 1) == 0) {
            w.Stat = ToInt16(w.Stat | 1);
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
        w.Stat = 0;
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

void TrackSymbolsStatus(int i, int status) {
    TGleis& detail = SymGleise.At(i);
    TGleisB& overview = SymGleiseB.At(i);
    detail.Status = status;
    overview.Status = status;
    detail.Refresh();
    overview.Refresh();
}

} // namespace

void ScanTurnouts() {
    TvarexHard& hard = Varex();
    for (int n = 1; n <= MaxWeichen; ++n) {
        TraceNummer = n;
        ScanTurnout(hard, WeichenTab[n]);
    }
}

void ScanTracks() {
    TvarexHard& hard = Varex();
    for (int i = 0; i < AnzGleise; ++i) {
        TraceNummer = i;
        TvarexGleis& g = GleisTab[i];
        const int b = g.Block;
        if (g.Melder == -1) {
            // The track follows its block once a route has marked it.
            if (g.Status > 0) {
                const TvarexBlock& block = BlockTab[b];
                g.VsM = block.VsM;
                if (g.Status != block.Stat) {
                    g.Status = block.Stat;
                    TrackSymbolsStatus(i, g.Status);
                }
            }
            continue;
        }
        if (b < 1) {
            if (hard.MelderBelegt[g.Melder] != 0) {
                g.Status = ToInt16(g.Status | 1);
            } else if ((g.Status & 1) != 0) {
                g.Status = 0;
            }
        } else {
            const TvarexBlock& block = BlockTab[b];
            g.VsM = block.VsM;
            if (g.Melder > 0 && GleisBM.load() != 0) {
                g.Status = hard.MelderBelegt[g.Melder] != 0 ? block.Stat : ToInt16(block.Stat & 6);
            } else {
                g.Status = block.Stat;
            }
        }
        if (g.Status != SymGleise.At(i).Status) {
            TrackSymbolsStatus(i, g.Status);
        }
    }
}

void ScanCrossings() {
    for (int i = 0; i < AnzBahnUG; ++i) {
        TraceNummer = i;
        TvarexBahnUG& u = BahnUGTab[i];
        if (u.Block <= 0) {
            continue;
        }
        const int stat = BlockTab[u.Block].Stat;
        if (u.Status != stat) {
            u.Status = ToInt16(stat);
            TBahnUG& detail = SymBahnUG.At(i);
            TBahnUGB& overview = SymBahnUGB.At(i);
            detail.Status = stat;
            overview.Status = stat;
            detail.Refresh();
            overview.Refresh();
        }
    }
}

} // namespace varex
