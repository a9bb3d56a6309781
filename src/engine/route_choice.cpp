#include "engine/route_choice.h"

#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_check.h"
#include "engine/route_labels.h"
#include "engine/route_list.h"
#include "engine/run_step.h"
#include "engine/table_writes.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"

#include <utility>

namespace varex {

namespace {

void CheckBlock(int b) {
    if (!TBlockTab::InRange(b)) {
        throw RangeError();
    }
}

// A target block is taken when a train is announced for it or stands in it, or it is occupied.
bool Taken(int n) {
    const TvarexBlock& b = std::as_const(BlockTab)[n];
    return b.ZugVor > 0 || b.Zug > 0 || (b.Stat & 1) != 0;
}

// The signal at the end of block b on side d: forward for 1, backward for 2, none otherwise.
int SideSignal(int b, int d) {
    const TvarexBlock& block = std::as_const(BlockTab)[b];
    if (d == 1) {
        return block.SigV;
    }
    if (d == 2) {
        return block.SigR;
    }
    return -1;
}

// The trigger of a signal's automatic route: its trigger block, else its trigger auxiliary
// block, else its trigger detector reports; a signal without a trigger (or no signal at all)
// lets the request go at once.
bool TriggerReached(int sig) {
    if (sig < 0) {
        return true;
    }
    const TvarexSignal& s = std::as_const(SignalTab)[sig];
    TvarexHard& hard = Varex();
    if (s.FstAuB > 0) {
        return hard.BlockMel[s.FstAuB] != 0;
    }
    if (s.FstAuHB > 200) {
        return hard.HBlockMel[s.FstAuHB - 200] != 0;
    }
    if (s.FstAuM > 0) {
        return hard.MelderBelegt[s.FstAuM] != 0;
    }
    return true;
}

void Request(int d, int r) {
    PushCommand(CmdSetRoute, d, r);
}

void ShowTakeOver(int t, int r, int stage) {
    if (t != CabTrain.load()) {
        return;
    }
    const TvarexZug& z = std::as_const(ZugTab)[t];
    for (int i = 0; i < 7; ++i) {
        SetCabLabel(FstFolgeLabel(i), ChoiceLabelText(z.Block[i + 1]));
    }
    SetCabLabel(PanelControl::zugHpR, ChoiceLabelText(z.HaltR));
    SetCabLabel(PanelControl::zugBpR, ChoiceLabelText(z.BremsR));
    SetCabLabel(PanelControl::zugBR, ChoiceLabelText(z.HaltBR));
    SetCabLabel(PanelControl::zugBV, ChoiceLabelText(z.HaltBV));
    SetCabLabel(PanelControl::zugBpV, ChoiceLabelText(z.BremsV));
    SetCabLabel(PanelControl::zugHpV, ChoiceLabelText(z.HaltV));
    const PanelControl label = stage == 1 ? PanelControl::ZugF1 : PanelControl::ZugF2;
    if (CabLabel(label).empty()) {
        SetCabLabel(label, ChoiceLabelText(r));
    }
}

// The train takes the set route r over: the route is booked to it, its block list (with the
// speed corrections) is written from its planning point on, the blocks on the way are
// announced for it and its stop detectors come from the route's ends.
void TakeOver(int t, int r, int stage) {
    TvarexZug& z = ZugTab[t];
    TvarexStrasse& route = WriteRoute(r);
    const int V = route.Von;
    const int N = route.Nach;
    // Every block the steps below read is checked before anything changes.
    CheckBlock(V);
    CheckBlock(N);
    for (int k = 0; k < 10 && route.Elemente[k].Num >= 0; ++k) {
        if (IsBlockElement(route.Elemente[k])) {
            CheckBlock(route.Elemente[k].Num);
        }
    }
    const TvarexBlock& target = std::as_const(BlockTab)[N];

    // 1. The first entry to write: the list's start, or the current route's target (the last
    // block before the list's first empty entry).
    int i = 1;
    if (stage == 2) {
        for (int k = 1; k <= 20 && z.Block[k] != 0; ++k) {
            if (z.Block[k] > 0) {
                i = k;
            }
        }
    }
    // 2. A train too long for the target block takes nothing over.
    if (target.GLen > 0 && target.GLen < z.Len) {
        GetPanelSink().SetText(PanelControl::lbInfo,
                               "Zug-Nr. " + IntToStr(t) + " ist für den Block zu lang!");
        InfoZaehler = 3;
        return;
    }
    // 3. The route is the train's.
    route.Zug = ToInt16(t);

    // 4. The block list, up to entry 20; an entry already there (a direction change left over
    // from an earlier list, say) is overwritten.
    const bool forward = z.RiIst == 1;
    auto put = [&](int block) {
        if (i <= 20) {
            z.Block[i] = ToInt16(block);
            z.Korr[i] = block > 0 ? (forward ? std::as_const(BlockTab)[block].vKorrV
                                             : std::as_const(BlockTab)[block].vKorrR)
                                  : std::int16_t{0};
        }
        ++i;
    };
    BlockTab[V].FstStart = ToInt16(r);
    put(V);
    if (forward) {
        SideDetectors(z, V, false, z.BremsR, z.HaltR, z.HaltBR);
    } else {
        SideDetectors(z, V, true, z.BremsV, z.HaltV, z.HaltBV);
    }
    for (int k = 0; k < 10; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        if (e.Num < 0) {
            break;
        }
        if (IsBlockElement(e)) {
            if (e.Num == route.RiWe) {
                put(-1);
            }
            put(e.Num);
            BlockTab[e.Num].ZugVor = ToInt16(t);
        }
    }
    if (route.RiWe == N) {
        put(-1);
    }
    TvarexBlock& n = BlockTab[N];
    n.FstZiel = ToInt16(r);
    n.ZugVor = ToInt16(t);
    put(N);
    // The front detectors: those on the side where the train stops, the other side after a
    // change of direction.
    const bool turned = route.RiWe > 0;
    if (forward) {
        SideDetectors(z, N, !turned, z.BremsV, z.HaltV, z.HaltBV);
    } else {
        SideDetectors(z, N, turned, z.BremsR, z.HaltR, z.HaltBR);
    }

    // 5. to 7. The route in the train's list, the cab, the train's drive flags.
    if (z.Str[stage] < 0) {
        z.Str[stage] = ToInt16(r);
    }
    ShowTakeOver(t, r, stage);
    z.bStop = 0;
    z.bBrems = 0;
    z.bHp2 = z.Str[1] >= 0 && std::as_const(StrassenTab)[z.Str[1]].Hp == 2 ? 1 : 0;
}

// The route to ask for at signal s: a preferred track's route while its target is free, else
// the signal's automatic route.
int Preferred(int str, int fstAuto) {
    if (str < 0 || Taken(std::as_const(StrassenTab)[str].Nach)) {
        return fstAuto;
    }
    return str;
}

void AskForRoute(int t, int b, int d, int stage) {
    TvarexZug& z = ZugTab[t];
    // 1., 2. The signal at the planning block, in automatic operation, its automatic route's
    // start free of routes.
    const int s = SideSignal(b, d);
    if (s < 0) {
        return;
    }
    const TvarexSignal& sig = std::as_const(SignalTab)[s];
    if (sig.Auto != 2 || sig.FstAuto < 0) {
        return;
    }
    if (std::as_const(BlockTab)[std::as_const(StrassenTab)[sig.FstAuto].Von].FstStart >= 0) {
        return;
    }
    // 3. The route of a train run or timetable step, on the journal as the run's request.
    if ((z.bRoute != 0 || z.bFpl != 0) && z.LaufFst >= 0) {
        const int r = z.LaufFst;
        const CommandSource source = z.bFpl != 0 ? CommandSource::Fahrplan : CommandSource::Zuglauf;
        if (!CheckRoute(r)) {
            ShowRouteRequestRefused(t, r);
            RecordRouteRequest(t, r, source, false);
            return;
        }
        RouteRequestAdmitted();
        const TvarexStrasse& route = std::as_const(StrassenTab)[r];
        if (stage == 2 && !TriggerReached(SideSignal(route.Von, d))) {
            return;
        }
        Request(d, r);
        RecordRouteRequest(t, r, source, true);
        BlockTab[route.Von].FstStart = ToInt16(r);
        z.Pos = ToInt16(z.Pos + 1);
        z.LaufFst = -1;
        return;
    }
    // 4. A route already starts at the signal's block.
    if (std::as_const(BlockTab)[sig.Block].FstStart >= 0) {
        return;
    }
    // 5. The choice.
    int r = sig.FstAuto;
    if (z.SB1sig == s) {
        r = Preferred(z.SB1str, sig.FstAuto);
    } else if (z.SB2sig == s) {
        r = Preferred(z.SB2str, sig.FstAuto);
    }
    // 6. Evasion routes of taken targets, at most nine.
    int n = std::as_const(StrassenTab)[r].Nach;
    for (int evasions = 0; Taken(n); ++evasions) {
        if (evasions == 9) {
            return;
        }
        const TvarexBlock& target = std::as_const(BlockTab)[n];
        const int aus = d == 1 ? target.AusFstV : target.AusFstR;
        const int schalter = d == 1 ? target.SAwFstV : target.SAwFstR;
        const bool enabled = schalter == 1000 || (schalter > 0 && SchalterTab[schalter].bEin != 0);
        if (aus < 0 || !enabled) {
            return;
        }
        r = aus;
        n = std::as_const(StrassenTab)[r].Nach;
    }
    // 7. Not a route that belongs to a train.
    if (std::as_const(StrassenTab)[r].Zug != 0) {
        return;
    }
    if (stage == 2 && !TriggerReached(s)) {
        return;
    }
    QueueAutomaticRoute(t, d, r);
}

} // namespace

namespace {
// The index of the drive stage under way, if any (control thread only).
const RouteChoicePass* currentPass = nullptr;
} // namespace

void FindStrasse(int Zug) {
    const TvarexZug& z = std::as_const(ZugTab)[Zug];
    int b = 0;
    int d = 0;
    int stage = 1;
    if (z.Str[1] < 0) {
        // A train standing nowhere has no planning point.
        if (z.Ort == 0) {
            return;
        }
        b = z.Ort;
        d = z.RiIst;
    } else if (z.Str[2] >= 0) {
        return;
    } else {
        const TvarexStrasse& current = std::as_const(StrassenTab)[z.Str[1]];
        b = current.Nach;
        d = current.VR;
        stage = 2;
    }
    CheckBlock(b);
    const auto takes = [&](int r) {
        const TvarexStrasse& route = std::as_const(StrassenTab)[r];
        return route.Von == b && route.Aktiv != 0 && route.VR == z.RiIst && route.Zug == 0;
    };
    if (currentPass != nullptr) {
        for (int r : currentPass->From(b)) {
            if (r < StrassenTab.Length() && takes(r)) {
                TakeOver(Zug, r, stage);
                return;
            }
        }
    } else {
        for (int r = 0; r < StrassenTab.Length(); ++r) {
            if (takes(r)) {
                TakeOver(Zug, r, stage);
                return;
            }
        }
    }
    AskForRoute(Zug, b, d, stage);
}

namespace {
// The buckets of the index, one per block, kept from one drive stage to the next so that
// building the index allocates nothing once they have grown: only the buckets filled last
// time are emptied. Control thread only, one index at a time.
struct ChoiceBuckets {
    std::vector<std::vector<int>> byBlock = std::vector<std::vector<int>>(MaxBloecke + 1);
    std::vector<int> filled;
};
ChoiceBuckets& Buckets() {
    static ChoiceBuckets buckets;
    return buckets;
}
} // namespace

RouteChoicePass::RouteChoicePass() : byBlock_(Buckets().byBlock) {
    currentPass = this;
}

// Built when the first train needs it: a stage in which every train has its routes planned
// reads no route. Built later in the stage, the index holds the same routes that can be taken:
// no route is set during the drive stage, and a route loses its train only when it is released.
void RouteChoicePass::Build() const {
    built_ = true;
    ChoiceBuckets& buckets = Buckets();
    for (int b : buckets.filled) {
        byBlock_[static_cast<std::size_t>(b)].clear();
    }
    buckets.filled.clear();
    const GrowTable<TvarexStrasse>& routes = StrassenTab;
    for (int r = 0; r < routes.Length(); ++r) {
        const TvarexStrasse& route = routes[r];
        if (route.Aktiv != 0 && route.Zug == 0 && route.Von >= 1 && route.Von <= MaxBloecke) {
            std::vector<int>& bucket = byBlock_[static_cast<std::size_t>(route.Von)];
            if (bucket.empty()) {
                buckets.filled.push_back(route.Von);
            }
            bucket.push_back(r);
        }
    }
}

RouteChoicePass::~RouteChoicePass() {
    if (currentPass == this) {
        currentPass = nullptr;
    }
}

const std::vector<int>& RouteChoicePass::From(int b) const {
    static const std::vector<int> none;
    if (!built_) {
        Build();
    }
    return b >= 1 && b <= MaxBloecke ? byBlock_[static_cast<std::size_t>(b)] : none;
}

} // namespace varex
