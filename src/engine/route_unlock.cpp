/*
 * Takes back, one kind of element at a time, the marks that setting a route has left in the shared
 * tables. The functions keep no state of their own: each changes its table entries, switches the
 * LEDs that belong to them and has the changed symbols placed again. The caller walks the route's
 * elements and chooses the order. ReleaseRouteLine depends on that order, because it reads the
 * block states that ReleaseRouteBlock clears.
 */
#include "engine/route_unlock.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "engine/table_writes.h"
#include "engine/turnout_entry.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <algorithm>
#include <utility>

namespace varex {

std::string TurnoutEntryError(const std::string& entry) {
    return "'" + entry + "' ist kein gültiger ganzzahliger Wert";
}

// The two marks are tested separately: a block with Zug equal to T but another train in ZugVor
// keeps ZugVor and ZugRi.
void DropTrainMarks(TvarexBlock& block, int T) {
    if (block.Zug == T) {
        block.Zug = 0;
    }
    if (block.ZugVor == T) {
        block.ZugVor = 0;
        block.ZugRi = 0;
    }
}

void FreeMainBlockHold(const TvarexBlock& block, int T) {
    if (block.HBlock > 0) {
        TvarexBlock& main = BlockTab[block.HBlock];
        if (main.HBzug == T) {
            main.HBzug = 0;
        }
    }
}

void FreeBlockFromTrain(int b, int T) {
    TvarexBlock& block = BlockTab[b];
    DropTrainMarks(block, T);
    FreeMainBlockHold(block, T);
}

void ReleaseRouteBlock(int b, int T, bool routeLed) {
    FreeBlockFromTrain(b, T);
    TvarexBlock& block = BlockTab[b];
    // The whole status word is cleared, so every other bit goes together with the reservation.
    block.Stat = 0;
    if (routeLed) {
        SetLed(block.FLed, 0);
    }
    block.RiSig = 0;
    block.VsM = 0;
    ArToBlock(b);
}

void ReleaseRouteCrossing(int u, bool routeLed) {
    TvarexBahnUG& crossing = BahnUGTab[u];
    crossing.Status = 0;
    if (routeLed) {
        SetLed(crossing.LedB, 0);
    }
    ArToBahnUG(u);
    QueueCrossing(2, u);
}

void ReleaseRouteTrack(int g) {
    TvarexGleis& track = WriteTrack(g);
    track.Status = 0;
    track.VsM = 0;
    ArToGleis(g);
}

void ClearStartMarks(int sig) {
    TvarexSignal& s = SignalTab[sig];
    s.Status = 0;
    s.FuM = 0;
    s.FuMb = 0;
    SetLed(s.PFuM, 0);
    s.FstStart = -1;
    ArToSignal(sig);
}

void ReleaseTargetSignals(const TvarexBlock& z) {
    for (const int sig : {z.SigV, z.SigR}) {
        if (sig < 0) {
            continue;
        }
        TvarexSignal& s = SignalTab[sig];
        // A route that starts at this signal still needs the reservation. The end link below goes
        // in either case.
        if (s.FstStart < 0) {
            s.Status = 0;
        }
        s.FstZiel = -1;
        ArToSignal(sig);
    }
}

void ReleaseRouteTurnouts(int Strasse, bool routeTrackLeds) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    const int count = TurnoutEntryCount(route);
    for (int k = 0; k < count; ++k) {
        const std::string text(route.Weiche[k].view());
        TTurnoutEntry entry;
        if (!ReadTurnoutEntry(text, entry)) {
            throw EConvertError(TurnoutEntryError(text));
        }
        if (entry.Nummer <= 0) {
            continue;
        }
        TvarexWeiche& w = WeichenTab[entry.Nummer];
        // An upper-case entry clears Fst, so a later entry for the same turnout in this list takes
        // the other branch.
        if (w.Fst == Strasse) {
            w.VrMa = ToInt16(w.VrMa - 1);
            w.bShM = 0;
            if (entry.Flank()) {
                w.ShMa = ToInt16(w.ShMa - 1);
            }
            if (entry.OnPath()) {
                w.Fst = -1;
                w.Stat = 0;
                SetLed(w.fLedS, 0);
                SetLed(w.fLedR, 0);
                SetLed(w.fLedL, 0);
                if (routeTrackLeds) {
                    SetLed(w.fgLedR, 0);
                    SetLed(w.fgLedL, 0);
                }
            }
        } else if (entry.Flank()) {
            w.ShMa = ToInt16(w.ShMa - 1);
            // If another route holds the turnout and VrMa is 1, that lock belongs to the holder
            // and stays; with VrMa 2 one is taken off and 1 remains.
            if (w.Fst < 0 || w.VrMa > 1) {
                w.VrMa = ToInt16(w.VrMa - 1);
            }
        }
        // Marks may have been cleared elsewhere before, so a count that has dropped to -1 is
        // brought back to 0 and does not falsify the next reservation.
        w.ShMa = std::max<std::int16_t>(w.ShMa, 0);
        w.VrMa = std::max<std::int16_t>(w.VrMa, 0);
        if (w.VrMa < 1) {
            SetLed(w.WVrM, 0);
        }
        ArToWeiche(entry.Nummer);
    }
}

void RouteLedsOff(int Strasse) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    for (const std::int16_t led : route.Led) {
        if (led == 0) {
            break;
        }
        SetLed(led, 0);
    }
}

void ReleaseRouteLine(int Strasse) {
    const int l = std::as_const(StrassenTab)[Strasse].Strecke;
    if (l <= 0) {
        return;
    }
    TvarexStrecke& line = StreckenTab[l];
    for (int i = 1; i <= 16; ++i) {
        const int b = line.Block[i];
        if (b == 0) {
            break;
        }
        // One block that is still marked keeps the line locked, so the route's blocks have to be
        // released before this call.
        if (std::as_const(BlockTab)[b].Stat > 0) {
            return;
        }
    }
    // Values below 2 carry no lock, so a repeated release cannot make VoRu negative.
    if (line.VoRu > 1) {
        line.VoRu = ToInt16(line.VoRu - 2);
        SetLed(line.LSpM, 0);
    }
    ArToStrecke(l);
}

void ResetRouteSeparationPoints(int Strasse) {
    const int t = std::as_const(StrassenTab)[Strasse].Trenn;
    if (t <= 0) {
        return;
    }
    TvarexTrenn& own = TrennTab[t];
    if (own.Typ > 0) {
        // Setting a route over a typed point changed all points, so all of them are put back:
        // types 0, 1 and 2 become states 1, 2 and 2.
        for (int k = 1; k <= AnzTrenn; ++k) {
            TvarexTrenn& point = TrennTab[k];
            point.Status = point.Typ > 0 ? 2 : 1;
            SetTrennSymbolStatus(k, point.Status);
        }
    } else {
        own.Status = 1;
        SetTrennSymbolStatus(t, 1);
    }
}

void CloseRouteMarks(int Strasse) {
    TvarexStrasse& route = WriteRoute(Strasse);
    TvarexBlock& v = BlockTab[route.Von];
    TvarexBlock& n = BlockTab[route.Nach];
    // A route that continues from the target block still needs its route mark, so the mark goes
    // only when none starts there.
    if (n.FstStart < 0) {
        n.VsM = 0;
    }
    n.ZFMvo = 0;
    n.ZFMru = 0;
    v.VsM = 0;
    ArToBlock(route.Nach);
    ArToBlock(route.Von);
    // With Aktiv at 0 RouteAcceptance takes requests for this route again, so this belongs at the
    // end of a release.
    route.Aktiv = 0;
    route.Zug = 0;
}

} // namespace varex
