#include "support/operation_layout.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/field_rules.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "platform/checked.h"
#include "platform/layout_lock.h"
#include "support/dense_layout.h"

#include <string>
#include <utility>

namespace varex::test {

namespace {

constexpr int kCardStations = 128; // blocks 1 .. 128
constexpr int kAuxMain = 145;      // main blocks of the auxiliary stations, 145 .. 195,
constexpr int kAuxPerMain = 5;     // each feeding five stations in a row
constexpr int kCrossingEvery = 8;  // a crossing at every eighth station
constexpr int kTrainSpacing = kStations / kMovingTrains;
constexpr int kDenseTracks = 1000; // the dense layout's tracks, on view 1
constexpr int kAlternatives = kRoutes - kStations;
constexpr int kAlternativeEvery = kStations / kAlternatives;

std::int16_t I16(int v) {
    return ToInt16(v);
}

int Ring(int k) {
    return ((k % kStations) + kStations) % kStations;
}

// The blocks off the ring where the standing trains stand: 129 .. 144, 196 .. 200, then
// storage blocks from 473.
int StandingBlock(int i) {
    if (i < 16) {
        return 129 + i;
    }
    if (i < 21) {
        return 196 + (i - 16);
    }
    return 473 + (i - 21);
}

// The station route k belongs to: ring routes their own, alternatives the one they double.
int RouteStation(int k) {
    return k < kStations ? k : (k - kStations) * kAlternativeEvery;
}

void Stations() {
    for (int n = 1; n <= MaxBloecke; ++n) {
        TvarexBlock& b = BlockTab[n];
        ApplyFields(b, TOccasion::Load);
        b.SigV = -1;
        b.SigR = -1;
    }
    for (int k = 0; k < kStations; ++k) {
        const int n = StationBlock(k);
        TvarexBlock& b = BlockTab[n];
        b.SigV = I16(k);
        if (n > 200) {
            b.HBlock = I16(kAuxMain + (n - 201) / kAuxPerMain);
        }
        TvarexSignal& s = SignalTab[k];
        s.Block = I16(n);
        s.Typ = 1;
        s.Status = 0;
        s.Wert = 0;
        s.Auto = 2;
        s.FstAuto = I16(k);
        s.Bez = "A" + std::to_string(k);
    }
    // The other signals take no part.
    for (int i = kStations; i < AnzSignale; ++i) {
        SignalTab[i].Auto = 0;
        SignalTab[i].Status = 0;
    }
    // Turnouts in station blocks, held by no route.
    for (int n = 1; n <= MaxWeichen; ++n) {
        TvarexWeiche& w = WeichenTab[n];
        w.Block = I16(StationBlock(n - 1));
        w.Stat = 0;
        w.Fst = -1;
    }
}

// Track t of route k's stretch: the dense layout's tracks first, then new ones on the second
// view, in rows.
int StretchTrack(int k, int t) {
    if (t >= GleisTab.Length()) {
        TvarexGleis& g = GleisTab.Append();
        InitGleisNew(g, I16(t));
        const int cell = t - kDenseTracks;
        g.Lupe = 2;
        g.Beru = 2;
        g.PosX = g.PosXB = I16(10 + cell % 60 * 28);
        g.PosY1 = g.PosY1B = I16(12 + cell / 60 % 110 * 9);
        g.PosY2 = g.PosY2B = g.PosY1;
        g.Len = g.LenB = 20;
        g.Len1 = g.Len1B = 24;
        g.Bereich = "20";
        g.Bez = std::to_string(t % 100);
    }
    TvarexGleis& g = GleisTab[t];
    g.Block = 0;
    g.Melder = I16(StretchDetector(k));
    g.Status = 0;
    g.VsM = 0;
    return t;
}

void Routes() {
    int tracks = 0;
    StrassenTab.SetLength(kRoutes);
    for (int k = 0; k < kRoutes; ++k) {
        const int from = RouteStation(k);
        TvarexStrasse& r = StrassenTab[k];
        InitStrasseNew(r, I16(k));
        r.Kennung = "10A" + std::to_string(from) + (k < kStations ? "-" : "-2") + "10A" +
                    std::to_string(Ring(from + 1));
        r.Von = I16(StationBlock(from));
        r.Nach = I16(StationBlock(from + 1));
        r.Hp = 1;
        r.VR = 1;
        r.RS = 0;
        r.StartS = I16(from);
        r.ZielS = I16(Ring(from + 1));
        r.AnBU = -1;
        r.VrStart = -1;
        r.VrZw = -1;
        r.VrZiel = -1;
        for (int e = 0; e < kRouteElements; ++e) {
            TvarexFstElement& element = r.Elemente[e];
            element.Num = I16(StretchTrack(k, tracks++));
            element.Typ = "G";
            element.Bes = 0;
        }
    }
    AnzStrassen = I16(kRoutes);
    AnzGleise = I16(GleisTab.Length());
}

// The crossings, each in a station: closed when a train arrives in the station before
// (occupied and reserved), opened when it has arrived in the station after; no barrier
// outputs.
void Crossings() {
    for (int i = 0; i < AnzBahnUG; ++i) {
        TvarexBahnUG& u = BahnUGTab[i];
        const int k = i * kCrossingEvery + 1;
        u.Block = I16(StationBlock(k));
        u.Melder = 0;
        u.Status = 0;
        u.Sicher = 0;
        u.ZuBlock = I16(StationBlock(k - 1));
        u.AufBlock = I16(StationBlock(k + 1));
        u.Wzu = 0;
        u.Wauf = 0;
    }
}

// Train z's run over the whole ring from station k0: a stop at every station (no wait), at a
// speed step of its own; its routes come from the automatic route choice.
void AddRingRun(int z, int k0) {
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
        TvarexZNummer& run = runs.Append();
        run.Num = 90000 + z;
        run.Kz = "Bn";
        run.ZLauf.SetLength(kStations);
        run.ZLaufAnzahl = I16(kStations);
        for (int j = 0; j < kStations; ++j) {
            TvarexZLauf& bhf = run.ZLauf[j];
            bhf.Typ = "Bhf";
            bhf.Block = I16(StationBlock(k0 + j + 1));
            bhf.Tempo = I16(8 + j % 3 * 2);
        }
    });
}

void PlaceTrain(int z, int block, bool moving) {
    TvarexZug& t = ZugTab[z];
    ApplyFields(t, TOccasion::Default, z);
    const bool run = moving && z <= kRunTrains + kTimetableTrains;
    t.Name = "Zug " + std::to_string(z);
    t.NrFpl = std::to_string(run ? 90000 + z : 1000 + z);
    t.NrFplAlt = t.NrFpl.view();
    t.Ort = I16(block);
    t.Block[1] = I16(block);
    t.RiIst = 1;
    t.RiSoll = 1;
    t.LaufFst = -1;
    t.SB1sig = t.SB1str = t.SB2sig = t.SB2str = -1;
    if (moving) {
        t.bHalt = 0;
        t.bStop = 0;
        t.bBrems = 0;
        t.Vsoll = I16(700 + 20 * (z % 10));
        t.bRoute = z <= kRunTrains ? 1 : 0;
        t.bFpl = run && z > kRunTrains ? 1 : 0;
    } else {
        t.Vsoll = t.Min;
    }
    t.Vist = t.Min;
    TvarexBlock& b = BlockTab[block];
    b.Stat = 1;
    b.Zug = I16(z);
    b.ZugRi = 1;
    b.ZugNr = t.NrFpl.view();
}

} // namespace

int StationBlock(int k) {
    k = Ring(k);
    return k < kCardStations ? k + 1 : 201 + (k - kCardStations);
}

int StretchDetector(int k) {
    return k + 1;
}

ChannelCounts OperationCounts() {
    std::array<int, 10> cards{};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i] = kCardFields[i].hi;
    }
    return ChannelCountsFromCards(cards);
}

void OperationLayout() {
    DenseLayout();
    Stations();
    Routes();
    Crossings();
    ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) { runs.SetLength(0); });
    for (int m = 0; m < kMovingTrains; ++m) {
        const int z = m + 1;
        PlaceTrain(z, StationBlock(m * kTrainSpacing), true);
        if (z <= kRunTrains + kTimetableTrains) {
            AddRingRun(z, m * kTrainSpacing);
        }
    }
    for (int i = 0; i < kStandingTrains; ++i) {
        PlaceTrain(kMovingTrains + 1 + i, StandingBlock(i), false);
    }
}

std::vector<int> OperationTrains() {
    std::vector<int> trains;
    for (int z = 1; z <= kMovingTrains + kStandingTrains; ++z) {
        trains.push_back(z);
    }
    return trains;
}

void MarkTrainPlaces(TvarexHard& hard) {
    for (int z : OperationTrains()) {
        const int b = std::as_const(ZugTab)[z].Ort;
        if (b <= hard.BlockAnzahl) {
            hard.BlockMel[b] = 1;
        } else if (b > 200 && b - 200 <= hard.HBlockAnzahl) {
            hard.HBlockMel[b - 200] = 1;
        }
    }
}

int QueueFreeRoutes() {
    int queued = 0;
    for (int k = 0; k < kStations; ++k) {
        const TvarexStrasse& r = std::as_const(StrassenTab)[k];
        if (r.Aktiv == 0 && std::as_const(BlockTab)[r.Nach].Zug == 0) {
            QueueRoute(CmdSetRoute, k);
            ++queued;
        }
    }
    return queued;
}

int RoutesSet() {
    int set = 0;
    for (int k = 0; k < AnzStrassen; ++k) {
        set += std::as_const(StrassenTab)[k].Aktiv != 0 ? 1 : 0;
    }
    return set;
}

void Operator::SetAgain(int count) {
    LayoutGuard guard(LayoutLock());
    for (int tried = 0; tried < kRoutes && count > 0; ++tried) {
        const int k = next_;
        next_ = (next_ + 1) % kRoutes;
        const TvarexStrasse& r = std::as_const(StrassenTab)[k];
        const TBlockTab& blocks = BlockTab;
        if (r.Aktiv == 0 && blocks[r.Nach].Stat == 0 && blocks[r.Von].Stat == 0 &&
            blocks[r.Von].FstStart < 0) {
            QueueRoute(CmdSetRoute, k);
            --count;
        }
    }
}

TrainMovers::TrainMovers(TvarexHard* images) {
    for (int m = 0; m < kMovingTrains; ++m) {
        sims_.push_back(std::make_unique<TTrainSimulation>(images));
    }
}

void TrainMovers::Start() {
    for (int m = 0; m < kMovingTrains; ++m) {
        sims_[static_cast<std::size_t>(m)]->Start(m + 1);
    }
}

int TrainMovers::StepOne(int m) {
    TTrainSimulation& sim = *sims_.at(static_cast<std::size_t>(m));
    if (sim.SimZug == 0) {
        sim.Start(m + 1);
    }
    const SimStepResult r = sim.Step();
    if (r == SimStepResult::Stopped) {
        ++stopped_;
        return 0;
    }
    return r == SimStepResult::Idle ? 0 : 1;
}

} // namespace varex::test
