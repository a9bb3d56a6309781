#include "engine/route_release_after.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_list.h"
#include "engine/route_unlock.h"
#include "engine/table_writes.h"
#include "platform/convert.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"

#include <utility>

namespace varex {

namespace {

// The level crossing has no opening trigger of its own for the route's direction (forward for
// VR below 2, backward otherwise).
bool NoOpeningTrigger(const TvarexBahnUG& u, int vr) {
    if (vr < 2) {
        return u.AufBlock == 0 && u.AufHBlock == 0 && u.AufMelder == 0;
    }
    return u.AufBlockR == 0 && u.AufHBlockR == 0 && u.AufMelderR == 0;
}

} // namespace

bool ReleaseRouteAfterPassage(int Strasse) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    const int V = route.Von;
    const int N = route.Nach;
    TvarexBlock& v = BlockTab[V];
    TvarexBlock& n = BlockTab[N];

    // 1. The train: in the target block, or already in the block of the route that follows.
    int z = n.Zug;
    if (z == 0 && n.FstStart >= 0) {
        z = std::as_const(
                BlockTab)[std::as_const(BlockTab)[std::as_const(StrassenTab)[n.FstStart].Nach].Num]
                .Zug;
    }
    if (z == 0) {
        return false;
    }
    // 2. Not while the route into the start block is still set.
    if (v.FstZiel >= 0) {
        GetPanelSink().SetText(PanelControl::lbInfo, "Zug " + IntToStr(z) + ":  VFst. " +
                                                         IntToStr(v.FstZiel) + " nicht aufgelöst!");
        InfoZaehler = 3;
        return false;
    }
    // 3. A train that keeps its routes.
    if (std::as_const(ZugTab)[z].bFstH != 0) {
        return false;
    }

    // 4. Start and target block.
    n.Stat = static_cast<std::int16_t>(n.Stat & 9);
    v.RiSig = 0;
    FreeBlockFromTrain(V, z);
    if (n.FstStart < 0) {
        n.RiSig = 0;
    }
    v.FstStart = -1;
    n.FstZiel = -1;
    if (v.NoZNr == 0) {
        v.ZugNr = v.Gleis;
        v.ZugStat = 0;
    }
    ArToBlock(N);
    ArToBlock(V);

    // 5. The route's distant signals to "Vr0".
    for (const int d : {route.VrStart, route.VrZw, route.VrZiel}) {
        if (d >= 0) {
            QueueSignal(10, d);
        }
    }

    // 6. The start signal.
    const int start = route.VR == 1 ? v.SigV : route.VR == 2 ? v.SigR : -1;
    if (start >= 0) {
        SignalsToStop(route.VR, V);
        ClearStartMarks(start);
    }

    // 7. The elements.
    for (int k = 0; k <= 19; ++k) {
        TvarexFstElement& e = WriteRoute(Strasse).Elemente[k];
        if (e.Num < 0) {
            break;
        }
        e.Bes = 0;
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            const int direction = std::as_const(BlockTab)[e.Num].ZugRi;
            if (direction > 0) {
                SignalsToStop(direction, e.Num);
            }
            ReleaseRouteBlock(e.Num, z, false);
        } else if (kind == FstElementKind::Gleis) {
            ReleaseRouteTrack(e.Num);
        } else if (kind == FstElementKind::BahnUG) {
            if (NoOpeningTrigger(std::as_const(BahnUGTab)[e.Num], route.VR)) {
                ReleaseRouteCrossing(e.Num, false);
            }
        }
    }

    // 8. The target block's signals.
    ReleaseTargetSignals(n);

    // 9. to 11. Turnouts, LEDs, single-track line.
    ReleaseRouteTurnouts(Strasse, false);
    RouteLedsOff(Strasse);
    ReleaseRouteLine(Strasse);
    // 12. The train's route list.
    AdvanceRouteList(Strasse, z, N, V);
    // 13. to 15. Separation points, closing marks, the route no longer set.
    ResetRouteSeparationPoints(Strasse);
    CloseRouteMarks(Strasse);
    return true;
}

} // namespace varex
