#include "engine/route_release.h"

#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/train_hold.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/route_labels.h"
#include "engine/route_list.h"
#include "engine/route_unlock.h"
#include "engine/table_writes.h"
#include "platform/errors.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"

#include <utility>

namespace varex {

namespace {

// The signal at the end of block b that faces the route's direction, and the one at the other
// end.
int FacingSignal(const TvarexBlock& b, int vr) {
    return vr == 1 ? b.SigV : b.SigR;
}
int OtherSignal(const TvarexBlock& b, int vr) {
    return vr == 1 ? b.SigR : b.SigV;
}

void SignalStatusOff(int sig) {
    if (sig >= 0) {
        SignalTab[sig].Status = 0;
        ArToSignal(sig);
    }
}

// The start signal of the route (in the start block at the end of the route's direction), or
// -1; for a direction other than 1 or 2 there is none.
int StartSignal(const TvarexStrasse& route, const TvarexBlock& s) {
    if (route.VR == 1) {
        return s.SigV;
    }
    if (route.VR == 2) {
        return s.SigR;
    }
    return -1;
}

// The start signal back to stop with its route marks cleared (the queued commands are the
// caller's).
void ClearStartSignal(int sig) {
    SignalTab[sig].Wert = 0;
    ClearStartMarks(sig);
}

// The facing signal of a released block back to stop (the queued commands are the caller's).
TvarexSignal& FacingSignalToStop(int facing) {
    TvarexSignal& sig = SignalTab[facing];
    sig.Wert = 0;
    sig.Status = 0;
    ArToSignal(facing);
    return sig;
}

// The block data of a block the train has left, when it stands elsewhere: its track name as
// train number, no train.
void ClearTrainFromBlock(int b, int T) {
    TvarexBlock& block = BlockTab[b];
    block.ZugNr = block.Gleis;
    block.ZugStat = 0;
    block.Zug = 0;
    block.ZugVor = 0;
    block.ZugRi = 0;
    block.HBzug = 0;
    FreeMainBlockHold(block, T);
}

} // namespace

void ReleaseRoute(int Strasse) {
    TvarexStrasse& route = WriteRoute(Strasse);
    const int S = route.Von;
    const int Z = route.Nach;
    TvarexBlock& s = BlockTab[S];
    TvarexBlock& z = BlockTab[Z];

    // 1. The train announced for the target block.
    const int T = z.ZugVor;
    if (T == 0) {
        return;
    }
    TvarexZug& train = ZugTab[T];
    // 2. to 5. Start and target block.
    const int O = train.Ort;
    z.Stat = static_cast<std::int16_t>(z.Stat & 9);
    s.RiSig = 0;
    if (S != O) {
        FreeBlockFromTrain(S, T);
        if (s.NoZNr == 0) {
            s.ZugNr = s.Gleis;
            s.ZugStat = 0;
        }
    }
    if (z.FstStart < 0) {
        z.RiSig = 0;
        z.Zug = static_cast<std::int16_t>(T);
        train.Ort = static_cast<std::int16_t>(Z);
    }
    s.FstStart = -1;
    z.FstZiel = -1;
    ArToBlock(Z);
    ArToBlock(S);

    // 6. The elements; the block the train stands in keeps its data.
    for (TvarexFstElement& e : route.Elemente) {
        if (e.Num < 0) {
            break;
        }
        e.Bes = 0;
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            if (e.Num == O) {
                continue;
            }
            ReleaseRouteBlock(e.Num, T, false);
            const TvarexBlock& b = std::as_const(BlockTab)[e.Num];
            const int facing = FacingSignal(b, route.VR);
            if (facing >= 0) {
                const TvarexSignal& sig = FacingSignalToStop(facing);
                QueueStop(facing);
                if (sig.FVr0 > 0) {
                    QueueSignal(5, facing);
                }
            }
            SignalStatusOff(OtherSignal(b, route.VR));
        } else if (kind == FstElementKind::Gleis) {
            ReleaseRouteTrack(e.Num);
        } else if (kind == FstElementKind::BahnUG) {
            ReleaseRouteCrossing(e.Num, false);
        }
    }

    // 7. The start signal.
    const int start = StartSignal(route, s);
    if (start >= 0) {
        ClearStartSignal(start);
        const TvarexSignal& sig = std::as_const(SignalTab)[start];
        if (route.RS == 1) {
            QueueSignal(3, start);
        } else {
            QueueSignal(0, start);
            if (sig.FVr0 > 0) {
                QueueSignal(5, start);
            }
            if (sig.FSh0 > 0) {
                QueueSignal(8, start);
            }
        }
    }

    // 8. to 11. Target signals, turnouts, LEDs, line, the train's route list, separation
    // points, closing marks.
    ReleaseTargetSignals(z);
    ReleaseRouteTurnouts(Strasse, false);
    RouteLedsOff(Strasse);
    ReleaseRouteLine(Strasse);
    AdvanceRouteList(Strasse, T, Z, S);
    ResetRouteSeparationPoints(Strasse);
    CloseRouteMarks(Strasse);
}

void CancelRoute(int Strasse) {
    TvarexStrasse& route = WriteRoute(Strasse);
    const int S = route.Von;
    const int Z = route.Nach;
    TvarexBlock& s = BlockTab[S];
    TvarexBlock& z = BlockTab[Z];

    // 1. The train standing in the start block (0: none).
    const int T = s.Zug;
    if (T > 0) {
        // The train's block is read in step 8: a bad number is refused before anything
        // changes.
        const TvarexZug& train = std::as_const(ZugTab)[T];
        if (train.Str[1] == Strasse && !TBlockTab::InRange(train.Ort)) {
            throw RangeError();
        }
    }
    // 2. Start and target block.
    s.RiSig = 0;
    if (z.FstStart < 0) {
        z.RiSig = 0;
    }
    z.Stat = 0;
    SetLed(z.FLed, 0);
    s.FstStart = -1;
    z.FstZiel = -1;
    ArToBlock(Z);
    ArToBlock(S);

    // 3. The start signal: to stop, with the distant signals before and along the route.
    const int start = StartSignal(route, s);
    if (start >= 0) {
        ClearStartSignal(start);
        const TvarexSignal& sig = std::as_const(SignalTab)[start];
        if (route.RS == 1) {
            QueueSignal(3, start);
        } else {
            if (route.VrStart >= 0) {
                QueueSignal(10, route.VrStart);
            }
            if (sig.VLink >= 0) {
                QueueSignal(10, sig.VLink);
            }
            if (sig.FVr0 > 0) {
                QueueSignal(5, start);
            }
            if (route.VrZw >= 0) {
                QueueSignal(10, route.VrZw);
            }
            if (route.VrZiel >= 0) {
                QueueSignal(10, route.VrZiel);
            }
            QueueStop(start);
        }
    }
    // 4. The intermediate distant signal in any case (not twice while it waits).
    if (route.VrZw >= 0) {
        QueueSignal(10, route.VrZw);
    }

    // 5. The elements.
    for (TvarexFstElement& e : route.Elemente) {
        if (e.Num < 0) {
            break;
        }
        e.Bes = 0;
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            ReleaseRouteBlock(e.Num, T, true);
            const TvarexBlock& b = std::as_const(BlockTab)[e.Num];
            const int facing = FacingSignal(b, route.VR);
            if (facing >= 0) {
                const TvarexSignal& sig = FacingSignalToStop(facing);
                if (sig.WertV > 0 && sig.FVr0 > 0) {
                    QueueSignal(5, facing);
                }
                if (sig.VLink >= 0) {
                    const TvarexSignal& linked = std::as_const(SignalTab)[sig.VLink];
                    if (linked.WertV > 0 && linked.FVr0 > 0) {
                        QueueSignal(5, sig.VLink);
                    }
                }
                QueueStop(facing);
            }
            SignalStatusOff(OtherSignal(b, route.VR));
        } else if (kind == FstElementKind::Gleis) {
            ReleaseRouteTrack(e.Num);
        } else if (kind == FstElementKind::BahnUG) {
            ReleaseRouteCrossing(e.Num, true);
        }
    }

    // 6., 7. Target signals, turnouts (with their track LEDs), LEDs, line.
    ReleaseTargetSignals(z);
    ReleaseRouteTurnouts(Strasse, true);
    RouteLedsOff(Strasse);
    ReleaseRouteLine(Strasse);

    // 8. The train in the start block: its pre-selected routes are dropped when this route was
    // its first, and it is no longer held.
    if (T > 0) {
        TvarexZug& train = ZugTab[T];
        if (train.Str[1] == Strasse) {
            for (auto& str : train.Str) {
                str = -1;
            }
            for (int i = 2; i <= 20; ++i) {
                train.Block[i] = 0;
                train.Korr[i] = 0;
            }
            train.Block[1] = train.Ort;
            ApplyStopPoints(T, train.Ort, 1);
            ApplyStopPoints(T, train.Ort, 2);
            if (train.Ort != S) {
                ClearTrainFromBlock(S, T);
            }
            if (train.Ort != Z) {
                ClearTrainFromBlock(Z, T);
            }
            ShowCabRouteLabels(T);
        }
        SetHoldMs(T, 0);
    }

    // 9. Separation points, closing marks.
    ResetRouteSeparationPoints(Strasse);
    CloseRouteMarks(Strasse);
}

} // namespace varex
