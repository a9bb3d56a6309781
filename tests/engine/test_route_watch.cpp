#include "engine/element_occupancy.h"
#include "engine/route_passage.h"
#include "engine/table_writes.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/melder_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "support/redraw_watch.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace varex {
namespace {

constexpr int kBlocks = 30;    // blocks 1 .. 30, and the auxiliary block 201
constexpr int kRunBlocks = 15; // the blocks of the routes trains run through
constexpr int kAuxBlock = 201;
constexpr int kTracks = 8;
constexpr int kCrossings = 3;
constexpr int kTrains = 3;
constexpr int kDetectors = 12;
constexpr int kBadTrack = kTracks - 1; // the track that can be made to fail the track scan
constexpr int kPlainRoutes = 24;       // routes 0 .. 23; the special ones follow
constexpr int kSpecialRoutes = 7;
constexpr int kRunningRoutes = 8; // the plain routes trains run through

// The layout's state after a scan, part by part: the bytes of the tables' records in use, the
// LED images, the symbols' repaint marks and pictures, the queued commands, the panel calls,
// the port traffic, TraceNummer and the error the scan raised.
using Snapshot = std::vector<std::pair<std::string, std::string>>;

template <typename T> std::string Bytes(const T& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

template <typename T> std::string TableBytes(const GrowTable<T>& table) {
    std::string s;
    for (int i = 0; i < table.Length(); ++i) {
        s += Bytes(table[i]);
    }
    return s;
}

// Whether two snapshots agree; a failure names the scan, the part and where it differs.
bool Same(const Snapshot& now, const Snapshot& expected, const std::string& where) {
    EXPECT_EQ(now.size(), expected.size()) << where;
    for (std::size_t i = 0; i < now.size() && i < expected.size(); ++i) {
        const std::string& a = now[i].second;
        const std::string& b = expected[i].second;
        if (a != b) {
            std::size_t at = 0;
            while (at < a.size() && at < b.size() && a[at] == b[at]) {
                ++at;
            }
            ADD_FAILURE() << where << ": " << now[i].first << " differs from byte " << at << " on ("
                          << a.size() << " and " << b.size() << " bytes)";
            return false;
        }
    }
    return now.size() == expected.size();
}

// The engine's test ground with the stages of the scan that matter here: the track scan, the
// crossings and the route stage, which is either the watch or ScanRoutes (every route in every
// scan); and a snapshot of everything the route stage can change.
class RouteStageWorld : public test::EngineTest {
public:
    explicit RouteStageWorld(bool watch) : watch_(watch) {
        hard.InitHardware();
        hard.Led1Anzahl = 800;
        hard.MelderAnzahl = kDetectors;
        InfoZaehler = 0;
        AdvancedRoute = -1;
    }
    void TestBody() override {}

    TTrackScan trackScan;
    TRouteWatch routeWatch;

protected:
    void RouteStage(const TTrackScan* tracks) {
        if (watch_) {
            routeWatch.Run(tracks);
        } else {
            // Every route, each reading the tracks' status words from the track table.
            ScanRoutes(nullptr);
        }
    }

    // Shows a track's status on its symbols, as every writer of a track's status does.
    static void ShowTrack(int t) {
        const int status = std::as_const(GleisTab)[t].Status;
        SymGleise.At(t).Status = status;
        SymGleiseB.At(t).Status = status;
        SymGleise.At(t).Refresh();
        SymGleiseB.At(t).Refresh();
    }

    Snapshot Take(const std::string& error) {
        Snapshot s;
        std::string blocks;
        // (read through the const table: a look is not a write the watch would have to follow)
        const TBlockTab& blockTab = BlockTab;
        for (int b = TBlockTab::low; b <= TBlockTab::high; ++b) {
            if (blockTab[b].Index != 0) {
                blocks += Bytes(blockTab[b]);
            }
        }
        s.emplace_back("BlockTab", blocks);
        s.emplace_back("StrassenTab", TableBytes(StrassenTab));
        s.emplace_back("GleisTab", TableBytes(GleisTab));
        s.emplace_back("BahnUGTab", TableBytes(BahnUGTab));
        s.emplace_back("SignalTab", TableBytes(SignalTab));
        std::string trains;
        for (int z = 1; z <= kTrains; ++z) {
            trains += Bytes(ZugTab[z]);
        }
        s.emplace_back("ZugTab", trains);
        std::string detectors;
        for (int d = 1; d <= kDetectors; ++d) {
            detectors += Bytes(MelderTab[d]);
        }
        s.emplace_back("MelderTab", detectors);
        std::string leds;
        for (int led = 1; led <= 800; ++led) {
            leds += static_cast<char>(hard.Led1Dat[led].load());
        }
        s.emplace_back("LEDs", leds);
        s.emplace_back("symbols", Symbols());
        std::string queued;
        for (const std::string& command : Queued()) {
            queued += command + "\n";
        }
        s.emplace_back("CommandList", queued);
        std::string calls;
        for (const std::string& call : sink.Calls()) {
            calls += call + "\n";
        }
        sink.Clear();
        s.emplace_back("panel", calls);
        std::string ports;
        for (const auto& access : board.RegisterLog()) {
            ports += std::to_string(access.reg) + (access.write ? "<" : ">") +
                     std::to_string(access.value) + " ";
        }
        board.ClearLog();
        s.emplace_back("ports", ports);
        s.emplace_back("engine", "TraceNummer " + std::to_string(TraceNummer) + ", InfoZaehler " +
                                     std::to_string(InfoZaehler) + ", AdvancedRoute " +
                                     std::to_string(AdvancedRoute));
        s.emplace_back("error", error);
        return s;
    }

    bool watch_;

private:
    // Which symbols asked to be repainted since the scan before, with their pictures; every
    // symbol's picture every 25th scan (pictures take their time).
    std::string Symbols() {
        std::string s;
        const bool all = ++symbolScans_ % 25 == 0;
        auto add = [&s, all](TGraphicControl* symbol) {
            if (symbol == nullptr) {
                return;
            }
            const bool repainted = symbol->TakeRefreshMark();
            s += repainted ? "* " : "  ";
            if (repainted || all) {
                s += test::RedrawWatch::Picture(*symbol);
            }
            s += "\n";
        };
        for (int i = 0; i < SymHGleise.Length(); ++i) {
            add(SymHGleise[i]);
            add(SymHGleiseB[i]);
        }
        for (int i = 0; i < SymSignale.Length(); ++i) {
            add(SymSignale[i]);
            add(SymSignaleB[i]);
        }
        for (int i = 0; i < SymGleise.Length(); ++i) {
            add(SymGleise[i]);
            add(SymGleiseB[i]);
        }
        for (int i = 0; i < SymBahnUG.Length(); ++i) {
            add(SymBahnUG[i]);
            add(SymBahnUGB[i]);
        }
        return s;
    }

    int symbolScans_ = 0;
};

// The layout in operation, run scan after scan: the track scan, the crossings and the route
// stage as the cycle runs them, between the scans whatever the program and the operator do to
// the layout (seeded, so that two runs see the same). The route stage is either the watch or
// ScanRoutes (every route in every scan).
class Operation : public RouteStageWorld {
public:
    explicit Operation(bool watch) : RouteStageWorld(watch) { Build(); }

    // Runs the scans; after each, compares the snapshot with the expected one (compare) or
    // adds it to them.
    void Run(int scans, std::vector<Snapshot>& snapshots, bool compare) {
        for (int scan = 0; scan < scans; ++scan) {
            const Snapshot now = Scan();
            if (!compare) {
                snapshots.push_back(now);
            } else if (!Same(now, snapshots.at(static_cast<std::size_t>(scan)),
                             "scan " + std::to_string(scan))) {
                return;
            }
        }
    }

    // What the route stages did over the run, to show that it covered what it should.
    int released = 0;    // routes released
    int errors = 0;      // errors raised
    int trackErrors = 0; // track scans failed
    int leftOut = 0;     // scans that left out set routes
    int unchanged = 0;   // routes in use watched with the element states their last watch read

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    void Build() {
        for (int b = 1; b <= kBlocks; ++b) {
            TvarexBlock& block = layout.Block(b);
            const int s = layout.Signal();
            SignalTab[s].Typ = 1;
            SignalTab[s].PFuM = static_cast<std::int16_t>(100 + s);
            block.SigV = static_cast<std::int16_t>(s);
        }
        layout.Block(kAuxBlock);
        for (int t = 0; t < kTracks; ++t) {
            TvarexGleis& g = GleisTab[layout.Track()];
            if (t < 3) { // by a detector alone
                g.Melder = static_cast<std::int16_t>(1 + t);
                g.Block = 0;
            } else if (t < 5) { // by its block once marked
                g.Melder = -1;
                g.Block = static_cast<std::int16_t>(t + 1);
            } else if (t < 7) { // by its block and a detector
                g.Melder = static_cast<std::int16_t>(t - 1);
                g.Block = static_cast<std::int16_t>(t + 1);
            }
        }
        for (int u = 0; u < kCrossings; ++u) {
            BahnUGTab[layout.Crossing()].Block = static_cast<std::int16_t>(u == 0 ? 3 : 0);
        }
        for (int z = 1; z <= kTrains; ++z) {
            layout.Train(z);
        }
        // Routes of one to four elements, and the special ones. Trains run through the first
        // routes, on the first half of the blocks; on the other routes they wait (and only
        // changes from outside reach the second half of the blocks).
        for (int r = 0; r < kPlainRoutes; ++r) {
            TvarexStrasse& route = StrassenTab[layout.Route()];
            const bool running = r < kRunningRoutes;
            route.Von = static_cast<std::int16_t>(running ? Pick(1, kRunBlocks - 1)
                                                          : Pick(kRunBlocks + 1, kBlocks - 1));
            route.Nach = static_cast<std::int16_t>(route.Von + 1);
            route.VR = static_cast<std::int16_t>(Pick(1, 2));
            route.Hp = static_cast<std::int16_t>(Pick(1, 2));
            route.RS = static_cast<std::int16_t>(Pick(0, 2));
            route.StartS = BlockTab[route.Von].SigV;
            route.Bfrei1 = static_cast<std::int16_t>(Pick(0, 1) == 0 ? 0 : 8);
            route.BMv = static_cast<std::int16_t>(Pick(0, 1) == 0 ? 0 : 9);
            route.BMr = static_cast<std::int16_t>(Pick(0, 1) == 0 ? 0 : 10);
            route.Led[0] = static_cast<std::int16_t>(300 + r);
            const int elements = Pick(1, 4);
            for (int k = 0; k < elements; ++k) {
                RandomElement(route, k, running);
            }
        }
        auto special = [this](int num, const char* typ) {
            TvarexStrasse& route = StrassenTab[layout.Route()];
            route.Von = 1;
            route.Nach = 2;
            route.VR = 1;
            if (num >= 0) {
                test::SetElement(route, 0, num, typ);
            }
        };
        special(-1, "B");                    // no elements: all passed at once
        special(700, "B");                   // a block outside the table
        special(99, "G");                    // a track outside the table
        special(kBadTrack, "G");             // the last track: beyond the count at times
        special(50, "U");                    // a crossing outside the table
        special(4, "X");                     // an element of no kind the watch follows
        StrassenTab[layout.Route()].Von = 0; // a start outside the block table
    }

    // Blocks, tracks, crossings and the auxiliary block; on the routes trains wait on, blocks
    // of the second half, tracks and crossings.
    void RandomElement(TvarexStrasse& route, int k, bool running) {
        const int kind = Pick(0, 5);
        if (kind == 2) {
            test::SetElement(route, k, Pick(0, kTracks - 1), "G");
        } else if (kind == 3) {
            test::SetElement(route, k, Pick(0, kCrossings - 1), "U");
        } else if (kind == 4 && running) {
            test::SetElement(route, k, kAuxBlock, Pick(0, 1) == 0 ? "H" : "P");
        } else {
            test::SetElement(route, k,
                             running ? Pick(1, kRunBlocks) : Pick(kRunBlocks + 1, kBlocks), "B");
        }
    }

    int AnyRoute() { return Pick(0, StrassenTab.Length() - 1); }

    // An element of a set route occupied or freed, as a train running through it does: a
    // track through its block or detector where it has one.
    void Occupy(const TvarexFstElement& e, bool occupied) {
        const std::string_view typ = e.Typ.view();
        int block = e.Num;
        if (typ == "G") {
            const TvarexGleis& g = std::as_const(GleisTab)[e.Num];
            if (g.Block >= 1 && TBlockTab::InRange(g.Block)) {
                block = g.Block;
            } else if (g.Melder > 0) {
                hard.MelderBelegt[g.Melder] = occupied ? 1 : 0;
                return;
            } else {
                GleisTab[e.Num].Status = static_cast<std::int16_t>(occupied ? 3 : 0);
                ShowTrack(e.Num);
                return;
            }
        } else if (typ == "U") {
            const int u = e.Num;
            if (std::as_const(BahnUGTab)[u].Block <= 0) {
                BahnUGTab[u].Status = static_cast<std::int16_t>(occupied ? 3 : 0);
                return;
            }
            block = std::as_const(BahnUGTab)[u].Block;
        }
        TvarexBlock& b = BlockTab[block];
        b.Stat = static_cast<std::int16_t>(occupied ? b.Stat | 1 : 0);
        b.ZugRi = 1;
    }

    // The train of route r runs on by one step: onto the first element not yet reached, off
    // the element it has reached, or into the target block and out of the start.
    void Move(int r) {
        const TvarexStrasse& route = std::as_const(StrassenTab)[r];
        if (route.Aktiv == 0 || !TBlockTab::InRange(route.Von) || !TBlockTab::InRange(route.Nach)) {
            return;
        }
        for (const TvarexFstElement& e : route.Elemente) {
            if (e.Num < 0) {
                break;
            }
            const std::string_view typ = e.Typ.view();
            const bool followed = typ == "B" || typ == "H" || typ == "P" ||
                                  (typ == "G" && e.Num < GleisTab.Length()) ||
                                  (typ == "U" && e.Num < BahnUGTab.Length());
            if (!followed || (typ == "B" && !TBlockTab::InRange(e.Num)) || e.Bes == 2) {
                continue;
            }
            Occupy(e, e.Bes == 0);
            return;
        }
        TvarexBlock& target = BlockTab[route.Nach];
        target.Stat = static_cast<std::int16_t>(target.Stat | 1);
        target.Zug = static_cast<std::int16_t>(route.Zug > 0 ? route.Zug : 1);
        BlockTab[route.Von].Stat = 0;
        MelderTab[route.VR == 1 ? 9 : 10].Belegt = 1;
    }

    // Route r or track t for writing: through the table, or (as the route setting and release
    // do) as a noted write.
    TvarexStrasse& Route(int r) { return Pick(0, 1) == 0 ? StrassenTab[r] : WriteRoute(r); }
    TvarexGleis& Track(int t) { return Pick(0, 1) == 0 ? GleisTab[t] : WriteTrack(t); }

    void Set(int r) {
        TvarexStrasse& route = Route(r);
        route.Aktiv = 1;
        route.Zug = static_cast<std::int16_t>(Pick(0, kTrains));
        for (TvarexFstElement& e : route.Elemente) {
            e.Bes = 0;
        }
        if (route.StartS >= 0) {
            SignalTab[route.StartS].FuM = 1;
        }
        if (route.Zug > 0) {
            ZugTab[route.Zug].Str[1] = static_cast<std::int16_t>(r);
        }
    }

    // A route of the layout's own (not one of the special ones, whose numbers fail).
    int PlainRoute() { return Pick(0, kPlainRoutes - 1); }

    // Trouble for a few scans, then mended: a route with numbers outside their tables set, a
    // track that fails the track scan, a release held back (the route into the start block
    // still set, a train that keeps its routes, a detector that must be free occupied).
    void Trouble() {
        if (trouble_ > 0 && --trouble_ == 0) {
            mend_();
        }
    }
    void StartTrouble() {
        if (trouble_ > 0) {
            return;
        }
        trouble_ = Pick(1, 6);
        switch (Pick(0, 4)) {
        case 0:
            GleisTab[kBadTrack].Melder = -1;
            GleisTab[kBadTrack].Block = 0;
            GleisTab[kBadTrack].Status = 2;
            ShowTrack(kBadTrack);
            mend_ = [] {
                GleisTab[kBadTrack].Melder = 0;
                ShowTrack(kBadTrack);
            };
            break;
        case 1: {
            const int r = kPlainRoutes + Pick(0, kSpecialRoutes - 1);
            Set(r);
            mend_ = [r] { StrassenTab[r].Aktiv = 0; };
            break;
        }
        case 2: {
            const int b = Pick(1, kBlocks);
            BlockTab[b].FstZiel = 0;
            mend_ = [b] { BlockTab[b].FstZiel = -1; };
            break;
        }
        case 3: {
            const int z = Pick(1, kTrains);
            ZugTab[z].bFstH = 1;
            mend_ = [z] { ZugTab[z].bFstH = 0; };
            break;
        }
        default:
            MelderTab[8].Belegt = 1;
            mend_ = [] { MelderTab[8].Belegt = 0; };
            break;
        }
    }

    // What happens between two scans: one of the changes below, drawn at random (weighted).
    void Change() {
        const int e = Pick(0, 59);
        if (e < 16) {
            // trains run on in set routes (of the first eight; on the others trains wait)
            for (int n = Pick(1, 3); n > 0; --n) {
                const int first = Pick(0, kRunningRoutes - 1);
                for (int i = 0; i < kRunningRoutes; ++i) {
                    const int r = (first + i) % kRunningRoutes;
                    if (std::as_const(StrassenTab)[r].Aktiv != 0) {
                        Move(r);
                        break;
                    }
                }
            }
        } else if (e < 18) {
            Set(Pick(0, 1) == 0 ? PlainRoute() : Pick(0, kRunningRoutes - 1));
        } else if (e < 19) {
            Route(PlainRoute()).Aktiv = 0;
        } else if (e < 23) {
            static const std::int16_t states[] = {0, 0, 0, 2, 2, 6, 6, 1, 3, 7};
            const std::int16_t state = states[Pick(0, 9)];
            const int b = Pick(1, kBlocks);
            if (b % 4 == 0) {
                // through the whole table (as a load does), which counts no block's write
                BlockTab.data()[b - TBlockTab::low].Stat = state;
            } else {
                BlockTab[b].Stat = state;
            }
        } else if (e < 27) {
            const int d = Pick(1, kDetectors);
            hard.MelderBelegt[d] = hard.MelderBelegt[d] != 0 ? 0 : 1;
        } else if (e < 28) {
            TvarexMelder& m = MelderTab[Pick(9, 10)];
            m.Belegt = m.Belegt != 0 ? 0 : 1;
        } else if (e < 30) {
            // a crossing's state written from outside the crossing stage
            BahnUGTab[Pick(0, BahnUGTab.Length() - 1)].Status =
                static_cast<std::int16_t>(Pick(0, 3));
        } else if (e < 32) {
            // a track's status written from outside the track scan
            const int t = Pick(0, GleisTab.Length() - 1);
            Track(t).Status = static_cast<std::int16_t>(Pick(0, 7));
            ShowTrack(t);
        } else if (e < 33) {
            // the route table edited: an element, or its passage mark
            const int r = PlainRoute();
            TvarexStrasse& route = Route(r);
            if (Pick(0, 1) == 0) {
                RandomElement(route, Pick(0, 3), r < kRunningRoutes);
            } else {
                route.Elemente[Pick(0, 3)].Bes = static_cast<std::int16_t>(Pick(0, 2));
            }
        } else if (e < 34) {
            // the route table opened for writing, nothing changed
            (void)StrassenTab[AnyRoute()];
        } else if (e < 35) {
            // the track count below the table and back
            AnzGleise = static_cast<std::int16_t>(
                AnzGleise == GleisTab.Length() ? GleisTab.Length() - 1 : GleisTab.Length());
        } else if (e < 36) {
            // the editor adds a track, a crossing or a route
            if (appended_ < 6) {
                ++appended_;
                const int kind = Pick(0, 2);
                if (kind == 0) {
                    layout.Track();
                } else if (kind == 1) {
                    layout.Crossing();
                } else {
                    TvarexStrasse& route = StrassenTab[layout.Route()];
                    route.Von = 1;
                    route.Nach = 3;
                }
            }
        } else if (e < 37) {
            StartTrouble();
        } else if (e < 39) {
            // a block's train, stop point detectors, the route that goes on from it
            TvarexBlock& b = BlockTab[Pick(1, kBlocks)];
            b.Zug = static_cast<std::int16_t>(Pick(0, kTrains));
            b.ZugVor = static_cast<std::int16_t>(Pick(0, kTrains));
            b.HPv = static_cast<std::int16_t>(Pick(0, 1) == 0 ? 0 : 11);
            b.HPr = static_cast<std::int16_t>(Pick(0, 1) == 0 ? 0 : 12);
            b.FstStart = static_cast<std::int16_t>(Pick(0, 1) == 0 ? -1 : PlainRoute());
        } else if (e < 41) {
            // a signal cleared, as the route setting does
            TvarexSignal& signal = SignalTab[Pick(0, kBlocks - 1)];
            signal.Wert = static_cast<std::int16_t>(Pick(1, 2));
            signal.FuM = 1;
        } else if (e < 42) {
            // a train's Hp2 flag cleared, as the drive does
            ZugTab[Pick(1, kTrains)].bHp2 = 0;
        }
    }

    static int SetRoutes() {
        int set = 0;
        for (int r = 0; r < StrassenTab.Length(); ++r) {
            set += std::as_const(StrassenTab)[r].Aktiv != 0 ? 1 : 0;
        }
        return set;
    }

    Snapshot Scan() {
        Trouble();
        for (int n = Pick(0, 3); n > 0; --n) {
            Change();
        }
        const int stage = Pick(0, 49);
        std::string error;
        bool routes = false;
        try {
            // Now and then the track scan does not run, or runs twice; the route stage reads
            // the tracks from the table, or finds the table written after the track scan.
            if (stage != 0) {
                trackScan.Run();
            }
            if (stage == 1) {
                trackScan.Run();
            }
            ScanCrossings();
            if (stage == 2 || stage == 3) {
                const int t = Pick(0, GleisTab.Length() - 1);
                GleisTab[t].Status = static_cast<std::int16_t>(Pick(0, 3));
                ShowTrack(t);
            }
            routes = true;
            const int set = SetRoutes();
            RouteStage(stage == 4 ? nullptr : &trackScan);
            released += set - SetRoutes();
            leftOut += watch_ && routeWatch.Watched() < set ? 1 : 0;
            unchanged += watch_ ? routeWatch.WatchedUnchanged() : 0;
        } catch (const std::exception& e) {
            error = std::string(routes ? "routes " : "tracks ") + typeid(e).name() + " " +
                    std::to_string(TraceNummer);
            ++(routes ? errors : trackErrors);
        }
        return Take(error);
    }

    std::mt19937 random_{20241214};
    int appended_ = 0;
    int trouble_ = 0;
    std::function<void()> mend_;
};

// The watch has the effects of watching every route in every scan, scan after scan, whatever
// happens between the scans: trains running through routes and releasing them, blocks,
// tracks, crossings and detectors changing, routes set, cancelled and edited (through the table
// or as noted writes), numbers outside their tables, track scans missed, doubled or failing, the
// track table written after the track scan, tables growing.
TEST(RouteWatchTest, WatchHasTheEffectsOfWatchingEveryRoute) {
    constexpr int kScans = 2500;
    std::vector<Snapshot> expected;
    {
        Operation every(false);
        every.Run(kScans, expected, false);
        // The run covers what it should.
        EXPECT_GT(every.released, 50);
        EXPECT_GT(every.errors, 10);
        EXPECT_GT(every.trackErrors, 20);
    }
    Operation watch(true);
    watch.Run(kScans, expected, true);
    // Most scans watched only some routes, and many left out set routes; many routes in use
    // were watched without reading their element states again.
    EXPECT_LT(watch.routeWatch.FullPasses(), kScans / 2);
    EXPECT_GT(watch.leftOut, kScans / 6);
    EXPECT_GT(watch.unchanged, kScans / 4);
}

// A small layout for the cases in which the watch cannot know what changed. Route 0 from block
// 1 to 2 over block 3, track 0 (detector 5) and crossing 0 is set, its train waits; route 1
// from block 5 to 7 over track 2, which lies beyond the track count, is set; route 2 from block
// 4 to 5 over block 6 is set and in use (block 6 occupied); route 3 is not set. Every route
// shows Hp2.
class Fallback : public RouteStageWorld {
public:
    explicit Fallback(bool watch) : RouteStageWorld(watch) {
        for (int b = 1; b <= 7; ++b) {
            TvarexBlock& block = layout.Block(b);
            const int s = layout.Signal();
            SignalTab[s].Typ = 1;
            SignalTab[s].PFuM = static_cast<std::int16_t>(100 + s);
            block.SigV = static_cast<std::int16_t>(s);
        }
        for (int t = 0; t < 3; ++t) {
            layout.Track();
        }
        GleisTab[0].Melder = 5;
        GleisTab[1].Melder = 6;
        AnzGleise = 2;
        layout.Crossing();
        layout.Train(1);
        auto route = [this](int von, int nach, bool set) -> TvarexStrasse& {
            TvarexStrasse& r = StrassenTab[layout.Route()];
            r.Von = static_cast<std::int16_t>(von);
            r.Nach = static_cast<std::int16_t>(nach);
            r.VR = 1;
            r.Hp = 2;
            r.StartS = BlockTab[von].SigV;
            r.Aktiv = set ? 1 : 0;
            return r;
        };
        TvarexStrasse& r0 = route(1, 2, true);
        test::SetElement(r0, 0, 3, "B");
        test::SetElement(r0, 1, 0, "G");
        test::SetElement(r0, 2, 0, "U");
        test::SetElement(route(5, 7, true), 0, 2, "G");
        test::SetElement(route(4, 5, true), 0, 6, "B");
        test::SetElement(route(2, 3, false), 0, 4, "B");
        BlockTab[6].Stat = 1;
    }

    // One scan: the track scan, the crossings and the route stage, or what step does instead;
    // an error ends it (a failed track scan leaves the route stage out, as in the cycle).
    Snapshot Scan(const std::function<void(Fallback&)>& step) {
        std::string error;
        try {
            if (step) {
                step(*this);
            } else {
                Standard();
            }
        } catch (const std::exception& e) {
            error = std::string(typeid(e).name()) + " " + std::to_string(TraceNummer);
        }
        return Take(error);
    }
    void Standard(const TTrackScan* tracks = nullptr) {
        trackScan.Run();
        ScanCrossings();
        RouteStage(tracks != nullptr ? tracks : &trackScan);
    }

    using RouteStageWorld::RouteStage;
    using RouteStageWorld::ShowTrack;
    using test::EngineTest::hard;
    using test::EngineTest::layout;
};

// The cases in which the watch watches every route (learning anew what each one reads), and
// some in which it need not; in each the effects are those of watching every route in every
// scan. Scans 1 and 2 run as usual (the first watches every route); then the case's change,
// scan 3 (as the case runs it), the change after, scans 4 and 5.
TEST(RouteWatchTest, WatchesEveryRouteWhenItCannotKnowWhatChanged) {
    using Step = std::function<void(Fallback&)>;
    struct Case {
        const char* name = "";
        Step before = {};    // the change before scan 3
        Step scan = {};      // scan 3 in place of the usual one (when given)
        bool every3 = false; // scan 3 watches every route
        Step after = {};     // the change before scan 4
        bool every4 = false; // scan 4 watches every route
        int watched3 = 0;    // routes watched in scan 3 (when not 0)
        // After scan 5, of the run that watched every route: what the case is about happened.
        std::function<void(const std::vector<Snapshot>&)> happened = {};
    };
    // The passage marks of route r's elements, and the error scan n raised.
    auto marks = [](int r) {
        std::string s;
        for (const TvarexFstElement& e : std::as_const(StrassenTab)[r].Elemente) {
            if (e.Num < 0) {
                break;
            }
            s += std::to_string(e.Bes);
        }
        return s;
    };
    auto error = [](const std::vector<Snapshot>& scans, int n) {
        return scans.at(static_cast<std::size_t>(n - 1)).back().second;
    };
    TTrackScan other;
    bool hooked = false;
    const Case cases[] = {
        {.name = "nothing changed: the route in use and the one beyond the track count",
         .watched3 = 2},
        {.name = "the route table read",
         .before = [](Fallback&) { (void)std::as_const(StrassenTab)[0].Von; },
         .watched3 = 2},
        {.name = "the route table opened for writing",
         .before = [](Fallback&) { (void)StrassenTab[3]; },
         .every3 = true},
        {.name = "a route set by the engine (a noted write): that route",
         .before = [](Fallback&) { WriteRoute(3).Aktiv = 1; },
         .watched3 = 3},
        {.name = "a route cancelled by the engine (a noted write): that route",
         .before = [](Fallback&) { WriteRoute(0).Aktiv = 0; },
         .watched3 = 3},
        {.name = "a noted write, then one that is not",
         .before =
             [](Fallback&) {
                 WriteRoute(3).Aktiv = 1;
                 (void)StrassenTab[3];
             },
         .every3 = true},
        {.name = "a route added", .before = [](Fallback& w) { w.layout.Route(); }, .every3 = true},
        {.name = "a track added", .before = [](Fallback& w) { w.layout.Track(); }, .every3 = true},
        {.name = "a crossing added",
         .before = [](Fallback& w) { w.layout.Crossing(); },
         .every3 = true},
        {.name = "the track count changed",
         .before = [](Fallback&) { AnzGleise = 3; },
         .every3 = true},
        {.name = "the track scan missed",
         .scan =
             [](Fallback& w) {
                 ScanCrossings();
                 w.RouteStage(&w.trackScan);
             },
         .every3 = true},
        {.name = "the track scan run twice",
         .scan =
             [](Fallback& w) {
                 w.trackScan.Run();
                 w.Standard();
             },
         .every3 = true},
        {.name = "the track scan failed, then mended",
         .before =
             [](Fallback&) {
                 GleisTab[1].Melder = -1;
                 GleisTab[1].Status = 2;
             },
         .after =
             [](Fallback&) {
                 GleisTab[1].Melder = 6;
                 GleisTab[1].Status = 0;
                 Fallback::ShowTrack(1);
             },
         .every4 = true,
         .happened =
             [&error](const std::vector<Snapshot>& scans) {
                 EXPECT_NE(error(scans, 3), "");
                 EXPECT_EQ(error(scans, 4), "");
             }},
        {.name = "another track scan",
         .scan =
             [&other](Fallback& w) {
                 other.Run();
                 w.Standard(&other);
             },
         .every3 = true,
         .every4 = true},
        {.name = "without the track scan",
         .scan =
             [](Fallback& w) {
                 w.trackScan.Run();
                 ScanCrossings();
                 w.RouteStage(nullptr);
             },
         .every3 = true,
         .every4 = true},
        {.name = "the track table written after the track scan",
         .before = [](Fallback& w) { w.hard.MelderBelegt[5] = 1; },
         .scan =
             [](Fallback& w) {
                 w.trackScan.Run();
                 ScanCrossings();
                 GleisTab[0].Status = 0;
                 Fallback::ShowTrack(0);
                 w.RouteStage(&w.trackScan);
             },
         .every3 = true,
         .every4 = true,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(0), "010"); }},
        {.name = "a route released by the watch: the route and what it wrote, not every route",
         .before =
             [](Fallback&) {
                 BlockTab[6].Stat = 0;
                 BlockTab[5].Stat = 1;
                 BlockTab[5].Zug = 1;
             },
         .happened =
             [](const std::vector<Snapshot>&) {
                 EXPECT_EQ(std::as_const(StrassenTab)[2].Aktiv, 0);
             }},
        {.name = "a route released by the watch writes a track that a later route reads",
         .before =
             [](Fallback&) {
                 // Route 2 has passed track 1 (still reserved); route 3 is set through block
                 // 4 and track 1, which its train has reached.
                 GleisTab[1].Status = 2;
                 Fallback::ShowTrack(1);
                 test::SetElement(StrassenTab[2], 1, 1, "G");
                 StrassenTab[2].Elemente[1].Bes = 2;
                 TvarexStrasse& r3 = StrassenTab[3];
                 r3.Aktiv = 1;
                 test::SetElement(r3, 1, 1, "G");
                 r3.Elemente[1].Bes = 1;
                 BlockTab[6].Stat = 0;
                 BlockTab[5].Stat = 1;
                 BlockTab[5].Zug = 1;
             },
         .every3 = true,
         .happened =
             [&marks](const std::vector<Snapshot>&) {
                 EXPECT_EQ(std::as_const(StrassenTab)[2].Aktiv, 0);
                 EXPECT_EQ(marks(3), "02"); // the release freed the track: passed
             }},
        {.name = "an error in the watch",
         .before =
             [](Fallback&) {
                 BlockTab[4].Stat = 1;
                 BlockTab[4].Zug = 999;
             },
         .every4 = true,
         .happened =
             [&error](const std::vector<Snapshot>& scans) {
                 EXPECT_NE(error(scans, 3), "");
                 EXPECT_NE(error(scans, 4), "");
             }},
        {.name = "the route table written during the watch",
         .before =
             [&hooked](Fallback&) {
                 hooked = false;
                 SignalTab[BlockTab[4].SigV].FuM = 1;
             },
         .scan =
             [&hooked](Fallback& w) {
                 w.trackScan.Run();
                 ScanCrossings();
                 // The lamp of route 2's start signal goes out: its refresh edits route 0.
                 SetRefreshWakeHook([&hooked] {
                     TakeRefreshWake();
                     if (!hooked) {
                         hooked = true;
                         test::SetElement(StrassenTab[0], 0, 6, "B");
                     }
                 });
                 w.RouteStage(&w.trackScan);
                 SetRefreshWakeHook({});
             },
         .every4 = true,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(0), "100"); }},
        {.name = "a block changed: the routes that read it",
         .before = [](Fallback&) { BlockTab[3].Stat = 1; },
         .watched3 = 3,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(0), "100"); }},
        {.name = "a crossing changed",
         .before = [](Fallback&) { BahnUGTab[0].Status = 1; },
         .watched3 = 3,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(0), "001"); }},
        {.name = "a track changed",
         .before = [](Fallback& w) { w.hard.MelderBelegt[5] = 1; },
         .watched3 = 3,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(0), "010"); }},
        {.name = "a train in the start block: its stop point detector",
         .before =
             [](Fallback&) {
                 BlockTab[1].Stat = 1;
                 BlockTab[1].Zug = 1;
                 BlockTab[1].HPv = 8;
             },
         .after = [](Fallback& w) { w.hard.MelderBelegt[8] = 1; },
         .watched3 = 3,
         .happened = [](const std::vector<Snapshot>&) { EXPECT_EQ(ZugTab[1].bHp2, 1); }},
        {.name = "all passed: arrived in the block after the target",
         .before = [](Fallback&) { BlockTab[6].Stat = 0; },
         .after =
             [](Fallback&) {
                 BlockTab[5].FstStart = 1;
                 BlockTab[7].Zug = 1;
                 BlockTab[7].Stat = 1;
             },
         .watched3 = 2,
         .happened =
             [](const std::vector<Snapshot>&) {
                 EXPECT_EQ(std::as_const(StrassenTab)[2].Aktiv, 0);
             }},
        {.name = "a block written through the whole table, as a load writes it",
         .before = [](Fallback&) { BlockTab.data()[3 - TBlockTab::low].Stat = 1; },
         .watched3 = 3,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(0), "100"); }},
        {.name = "a track beyond the track count written",
         .before =
             [](Fallback&) {
                 GleisTab[2].Status = 3;
                 Fallback::ShowTrack(2);
             },
         .watched3 = 2,
         .happened = [&marks](const std::vector<Snapshot>&) { EXPECT_EQ(marks(1), "1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Snapshot> expected;
        auto run = [&](bool watch) {
            Fallback world(watch);
            auto scan = [&](int n, const Step& step) {
                const Snapshot now = world.Scan(step);
                if (!watch) {
                    expected.push_back(now);
                    return true;
                }
                return Same(now, expected.at(static_cast<std::size_t>(n - 1)),
                            "scan " + std::to_string(n));
            };
            if (!scan(1, {}) || !scan(2, {})) {
                return;
            }
            if (watch) {
                EXPECT_EQ(world.routeWatch.FullPasses(), 1);
                EXPECT_EQ(world.routeWatch.Watched(), 2);
            }
            if (c.before) {
                c.before(world);
            }
            if (!scan(3, c.scan)) {
                return;
            }
            if (watch) {
                EXPECT_EQ(world.routeWatch.FullPasses(), c.every3 ? 2 : 1);
                if (c.watched3 != 0) {
                    EXPECT_EQ(world.routeWatch.Watched(), c.watched3);
                }
            }
            const int passes = world.routeWatch.FullPasses();
            if (c.after) {
                c.after(world);
            }
            if (!scan(4, {})) {
                return;
            }
            if (watch) {
                EXPECT_EQ(world.routeWatch.FullPasses() - passes, c.every4 ? 1 : 0);
            }
            scan(5, {});
            if (!watch && c.happened) {
                c.happened(expected);
            }
        };
        run(false);
        run(true);
    }
}

} // namespace
} // namespace varex
