// "&Formsignale Halt" and "&Grundstellen" on the tables, symbols, LEDs and the command list.
#include "commands/grundstellung.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/route_labels.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varex {
namespace {

using Queue = std::vector<std::string>;

class Grundstellung : public test::EngineTest {
protected:
    bool LedOn(int n) const { return hard.Led1Dat[n].load() != 0; }
};

// A table whose rows give a field a basic position is reset by "&Grundstellen", and no other:
// a basic value added to a table's rows shows here if the table is not in the reset.
TEST(GrundstellungTables, EveryTableWithABasicPositionIsReset) {
    auto hasBasic = [](auto&& self, std::span<const TRecordField> fields) -> bool {
        return std::ranges::any_of(fields, [&](const TRecordField& f) {
            return f.basic.kind != TFieldValue::Kind::Keep || self(self, f.entryFields);
        });
    };
    const std::vector<TLayoutTable> reset = BasicPositionTables();
    for (const TTableRow& table : AllTables()) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(std::ranges::count(reset, table.table),
                  hasBasic(hasBasic, table.Fields()) ? 1 : 0);
    }
}

TEST_F(Grundstellung, FormsignaleHaltQueuesTheStopOfEveryCoilInTableOrder) {
    const int light = layout.Signal(); // no coils: nothing
    const int hp = layout.Signal();
    const int all = layout.Signal();
    const int vrOnly = layout.Signal();
    (void)light;
    SignalTab[hp].FHp0 = 3;
    SignalTab[all].FHp0 = 5;
    SignalTab[all].FVr0 = 6;
    SignalTab[all].FSh0 = 7;
    SignalTab[vrOnly].FVr0 = 1;
    SignalTab[vrOnly].FSh0 = -1; // not above 0
    FormsignaleHalt();
    EXPECT_EQ(Queued(), (Queue{"3001", "3002", "3052", "3082", "3053"}));
    // a second run queues nothing twice
    FormsignaleHalt();
    EXPECT_EQ(Queued().size(), 5u);
}

TEST_F(Grundstellung, FormsignaleHaltWithOperationOffQueuesNothing) {
    SignalTab[layout.Signal()].FHp0 = 3;
    CloseCommandLists();
    FormsignaleHalt();
    EXPECT_TRUE(Queued().empty());
}

TEST_F(Grundstellung, EveryElementBackToItsBasicPosition) {
    // a signal with its route marks, lamp blinking, LED lit
    const int sig = layout.Signal();
    TvarexSignal& s = SignalTab[sig];
    s.Status = 3, s.Wert = 1, s.WertV = 2, s.FstZiel = 4, s.FstStart = 5;
    s.FuM = 1, s.FuMb = 1, s.Marke = 1, s.PFuM = 20;
    SymSignale.At(sig).Blinkphase = 1;
    hard.SetLed(20, 1);
    // a block with states, marks and an announced train, and one with a train passing by
    TvarexBlock& b = layout.Block(7);
    b.Stat = 5, b.ZugStat = 1, b.VsM = 1, b.ZFMvo = 1, b.ZFMru = 1, b.Res125 = 1, b.Res126 = 1;
    b.FstStart = 2, b.FstZiel = 3, b.RiSig = 1, b.HBzug = 9, b.ZugVor = 4, b.ZugRi = 2;
    b.Zug = 4, b.FLed = 21;
    hard.SetLed(21, 1);
    TvarexBlock& keep = layout.Block(8);
    keep.ZugVor = 0, keep.ZugRi = 1;
    BlockTab[9].Stat = 5; // not in use: left alone
    // a track
    const int g = layout.Track();
    GleisTab[g].Status = 3, GleisTab[g].VsM = 1;
    // a turnout held by a route, with its ten LEDs lit
    TvarexWeiche& w = layout.Turnout(12);
    w.Stat = 1, w.VrMa = 2, w.ShMa = 1, w.Liegt = 1, w.bShM = 1, w.Fst = 3, w.Links = 1;
    const int wleds[] = {31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    w.fLedR = 31, w.fLedL = 32, w.bLedR = 33, w.bLedL = 34, w.bgLedR = 35, w.bgLedL = 36;
    w.fgLedR = 37, w.fgLedL = 38, w.WSpM = 39, w.WVrM = 40;
    for (int n : wleds) {
        hard.SetLed(n, 1);
    }
    // a set route with 20 elements passed, owned by a train
    const int r = layout.Route();
    TvarexStrasse& route = StrassenTab[r];
    route.Aktiv = 1, route.Zug = 4;
    for (int k = 0; k <= 19; ++k) {
        test::SetElement(route, k, 7, "B");
        route.Elemente[k].Bes = 2;
    }
    // a single-track line with its direction and LEDs
    TvarexStrecke& l = layout.Line(1);
    l.VoRu = 2, l.Led1 = 41, l.Led2 = 42, l.LSpM = 43;
    for (int n : {41, 42, 43}) {
        hard.SetLed(n, 1);
    }
    // a closed crossing
    const int u = layout.Crossing();
    BahnUGTab[u].Status = 2, BahnUGTab[u].Sicher = 4;
    // separation points 1 (changes direction) and 2 (does not)
    layout.SeparationPoint(1).Typ = 1;
    layout.SeparationPoint(2).Typ = 0;
    // the cab's labels
    SetCabLabel(PanelControl::ZugF1, "3");
    SetCabLabel(FstFolgeLabel(6), "7");
    // the train
    TvarexZug& z = layout.Train(4);
    z.Ort = 7, z.Vsoll = 50;

    Grundstellen();

    EXPECT_EQ(s.Status, 0);
    EXPECT_EQ(s.Wert, 0);
    EXPECT_EQ(s.WertV, 0);
    EXPECT_EQ(s.FstZiel, -1);
    EXPECT_EQ(s.FstStart, -1);
    EXPECT_EQ(s.FuM, 0);
    EXPECT_EQ(s.FuMb, 0);
    EXPECT_EQ(s.Marke, 0);
    EXPECT_EQ(SymSignale.At(sig).Blinkphase, 0);
    EXPECT_FALSE(LedOn(20));
    EXPECT_EQ(Queued(), Queue{"300" + std::to_string(sig)});

    EXPECT_EQ(b.Stat, 0);
    EXPECT_EQ(b.ZugStat, 0);
    EXPECT_EQ(b.VsM + b.ZFMvo + b.ZFMru + b.Res125 + b.Res126, 0);
    EXPECT_EQ(b.FstStart, -1);
    EXPECT_EQ(b.FstZiel, -1);
    EXPECT_EQ(b.RiSig, 0);
    EXPECT_EQ(b.HBzug, 0);
    EXPECT_EQ(b.ZugVor, 0);
    EXPECT_EQ(b.ZugRi, 0);
    EXPECT_EQ(b.Zug, 4); // the train stays where it is
    EXPECT_EQ(SymHGleise.At(b.Index - 1).Status, 0);
    EXPECT_FALSE(LedOn(21));
    EXPECT_EQ(keep.ZugRi, 1); // no train announced: its direction stays
    EXPECT_EQ(BlockTab[9].Stat, 5);

    EXPECT_EQ(GleisTab[g].Status, 0);
    EXPECT_EQ(GleisTab[g].VsM, 0);

    EXPECT_EQ(w.Stat + w.VrMa + w.ShMa + w.Liegt + w.bShM, 0);
    EXPECT_EQ(w.Fst, -1);
    EXPECT_EQ(w.Links, 1); // the position is not changed
    for (int n : wleds) {
        EXPECT_FALSE(LedOn(n)) << n;
    }

    EXPECT_EQ(route.Aktiv, 0);
    EXPECT_EQ(route.Zug, 0);
    for (int k = 0; k <= 19; ++k) {
        EXPECT_EQ(route.Elemente[k].Bes, 0) << k;
    }

    EXPECT_EQ(l.VoRu, 0);
    for (int n : {41, 42, 43}) {
        EXPECT_FALSE(LedOn(n)) << n;
    }

    EXPECT_EQ(BahnUGTab[u].Status, 0);
    EXPECT_EQ(BahnUGTab[u].Sicher, 0);
    EXPECT_EQ(SymBahnUG.At(u).Sicher, 0);

    EXPECT_EQ(TrennTab[1].Status, 2);
    EXPECT_EQ(TrennTab[2].Status, 1);
    EXPECT_EQ(SymTrenn.At(1).Status, 2);

    EXPECT_EQ(CabLabel(PanelControl::ZugF1), "");
    EXPECT_EQ(CabLabel(FstFolgeLabel(6)), "");
    EXPECT_TRUE(sink.Has("ZugF3 text="));
    EXPECT_TRUE(sink.Has("FstFolgeLabels[0] text="));

    EXPECT_EQ(z.Ort, 7);
    EXPECT_EQ(z.Vsoll, 50);
}

TEST_F(Grundstellung, AMissingSymbolIsReportedAfterTheOthersAreReset) {
    const int first = layout.Signal();
    const int second = layout.Signal();
    SignalTab[first].Wert = 1;
    SignalTab[second].Wert = 1;
    SymSignale.Free(first);
    TvarexWeiche& w = layout.Turnout(3);
    w.Fst = 2;
    EXPECT_THROW(Grundstellen(), RangeError);
    EXPECT_EQ(SignalTab[first].Wert, 0);
    EXPECT_EQ(SignalTab[second].Wert, 0);
    EXPECT_EQ(w.Fst, -1);
    EXPECT_EQ(Queued().size(), 2u);
}

} // namespace
} // namespace varex
