#include "engine/route_check.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "engine/panel_sink.h"
#include "engine/turnout_entry.h"

#include <utility>

namespace varex {

namespace {

// The signal of block n on the route's side: forward for VR 1, else backward.
int SideSignal(int n, int vr) {
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    return vr == 1 ? b.SigV : b.SigR;
}

bool SignalLocked(int sig) {
    return sig >= 0 && std::as_const(SignalTab)[sig].SpM != 0;
}

// The train standing in the main block of a block above 200 (an auxiliary or pseudo block):
// the HBzug of its main block, or of that block's own main block when the main block lies above
// 200 too.
int MainBlockTrain(int n) {
    const int h = std::as_const(BlockTab)[n].HBlock;
    if (h > 200) {
        return std::as_const(BlockTab)[std::as_const(BlockTab)[h].HBlock].HBzug;
    }
    return std::as_const(BlockTab)[h].HBzug;
}

// Tests 6 and 7: a start or target block above 200 whose main block holds another train.
bool EndBlockTaken(int n, int z) {
    if (n <= 200) {
        return false;
    }
    const int h = std::as_const(BlockTab)[n].HBlock;
    const int train = MainBlockTrain(n);
    if (h > 200) {
        return train > 0;
    }
    return train > 0 && train != z;
}

// Test 2. Refuses on a turnout that must be thrown but may not; reports a malformed entry.
bool TurnoutsFree(const TvarexStrasse& route, bool& malformed) {
    const int count = TurnoutEntryCount(route);
    for (int k = 0; k < count; ++k) {
        TTurnoutEntry entry;
        if (!ReadTurnoutEntry(route.Weiche[k].view(), entry) || entry.Nummer > WeichenTab.high) {
            malformed = true;
            return false;
        }
        if (entry.Nummer <= 0) {
            continue;
        }
        const TvarexWeiche& w = std::as_const(WeichenTab)[entry.Nummer];
        const int wanted = entry.Left() ? 1 : 0;
        if (wanted != w.Links && (w.VrMa > 0 || w.bSpM != 0)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool RouteElementsFree(const TvarexStrasse& route, int vr) {
    for (const TvarexFstElement& e : route.Elemente) {
        if (e.Num < 0) {
            break;
        }
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            if (std::as_const(BlockTab)[e.Num].Stat != 0 || SignalLocked(SideSignal(e.Num, vr))) {
                return false;
            }
        } else if (kind == FstElementKind::Gleis) {
            if (std::as_const(GleisTab)[e.Num].Status != 0) {
                return false;
            }
        } else if (kind == FstElementKind::BahnUG) {
            if (std::as_const(BahnUGTab)[e.Num].Status != 0) {
                return false;
            }
        }
    }
    return true;
}

bool CheckRoute(int Strasse) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    const int von = route.Von;
    const int nach = route.Nach;
    const int vr = route.VR;

    // 1. Start signal locked.
    if (SignalLocked(SideSignal(von, vr))) {
        return false;
    }
    // 2. Turnouts.
    bool malformed = false;
    if (!TurnoutsFree(route, malformed)) {
        if (malformed) {
            GetPanelSink().SetText(PanelControl::lbVQ, kFalscheWeicheText);
        }
        return false;
    }
    const TvarexBlock& target = std::as_const(BlockTab)[nach];
    // 3. Target occupied (train routes).
    if (route.RS == 0 && (target.Stat & 1) != 0) {
        return false;
    }
    // 4. Target marked.
    if (target.ZFMvo != 0 || target.ZFMru != 0) {
        return false;
    }
    // 5. Single-track line taken the other way.
    if (route.Strecke > 0) {
        const int voRu = StreckenTab[route.Strecke].VoRu;
        if ((voRu == 2 && (vr & 2) != 0) || (voRu == 3 && (vr & 1) != 0)) {
            return false;
        }
    }
    // 6, 7. A train in the main block of the start or the target.
    const int z = std::as_const(BlockTab)[von].ZugVor;
    if (EndBlockTaken(von, z) || EndBlockTaken(nach, z)) {
        return false;
    }
    // 8. Elements announced for another train.
    for (const TvarexFstElement& e : route.Elemente) {
        if (e.Num < 0) {
            break;
        }
        const FstElementKind kind = KindOf(e);
        if (kind == FstElementKind::Block) {
            const int zugVor = std::as_const(BlockTab)[e.Num].ZugVor;
            if (zugVor > 0 && zugVor != z) {
                return false;
            }
        } else if (kind == FstElementKind::HBlock || kind == FstElementKind::PBlock) {
            const int train = MainBlockTrain(e.Num);
            if (train > 0 && train != z) {
                return false;
            }
        }
    }
    // 9. Occupied or locked elements (train routes).
    if (route.RS == 0 && !RouteElementsFree(route, vr)) {
        return false;
    }
    // 10. Separation point.
    if (route.Trenn > 0) {
        const TvarexTrenn& t = TrennTab[route.Trenn];
        if (t.Typ == 0 && t.Status == 2) {
            return false;
        }
        if (t.Typ > 0) {
            for (int k = 1; k <= AnzTrenn; ++k) {
                if (TrennTab[k].Status == 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace varex
