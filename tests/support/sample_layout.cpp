#include "support/sample_layout.h"

#include "data/betriebsdaten.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "data/zuglauf_datei.h"
#include "platform/checked.h"
#include "platform/win1252.h"
#include "support/fixture_layout.h"
#include "support/train_runs.h"

#include <initializer_list>
#include <utility>

namespace varex::test {

using namespace sample;

namespace {

std::int16_t I16(int v) {
    return ToInt16(v);
}

struct BlockSpec {
    int num;
    const char* bereich;
    const char* gleis;
    int x, y, len;
    int sigV; // -1 none
};

void PutBlock(const BlockSpec& s, int index) {
    TvarexBlock& b = BlockTab[s.num];
    b.Index = I16(index);
    b.Lupe = 1;
    b.Beru = 1;
    b.Xpos = I16(s.x);
    b.Ypos = I16(s.y);
    b.Len = I16(s.len);
    b.XposB = I16(s.x / 2);
    b.YposB = I16(s.y / 2);
    b.LenB = I16(s.len / 2);
    b.Bereich = s.bereich;
    b.Gleis = s.gleis;
    b.SigV = I16(s.sigV);
    b.SigR = -1;
}

void PutTurnout(int num, int index, const char* bereich, int block, int typ, int x, int y) {
    TvarexWeiche& w = WeichenTab[num];
    w.Index = I16(index);
    w.Lupe = 1;
    w.Beru = 1;
    w.Block = I16(block);
    w.Typ = I16(typ);
    w.PosX = I16(x);
    w.PosY = I16(y);
    w.PosH = 1; // the siding 40 pixels below the main track
    w.LenM = 20;
    w.LenG = 30;
    w.LenA = 30;
    w.PosXB = I16(x / 2);
    w.PosYB = I16(y / 2);
    w.PosHB = 1;
    w.LenMB = 10;
    w.LenGB = 10;
    w.LenAB = 10;
    w.Bereich = bereich;
    w.Weiche = std::to_string(num);
}

TvarexSignal& PutSignal(const char* bereich, const char* bez, int typ, int block, int x, int y) {
    TvarexSignal& s = SignalTab.Append();
    InitSignalNew(s, I16(SignalTab.Length() - 1));
    AnzSignale = I16(SignalTab.Length());
    s.Bereich = bereich;
    s.Bez = bez;
    s.Typ = I16(typ);
    s.Block = I16(block);
    s.Lupe = 1;
    s.Beru = 1;
    s.PosX = I16(x);
    s.PosY = I16(y);
    s.PosXB = I16(x / 2);
    s.PosYB = I16(y / 2);
    s.Len = 30;
    s.LenB = 15;
    return s;
}

void PutRoute(const char* kennung, int von, int nach, int start, int ziel,
              std::initializer_list<std::pair<int, const char*>> elements,
              std::initializer_list<const char*> turnouts) {
    TvarexStrasse& r = StrassenTab.Append();
    InitStrasseNew(r, I16(StrassenTab.Length() - 1));
    AnzStrassen = I16(StrassenTab.Length());
    r.Kennung = kennung;
    r.Von = I16(von);
    r.Nach = I16(nach);
    r.Hp = 1;
    r.VR = 1;
    r.RS = 0;
    r.StartS = I16(start);
    r.ZielS = I16(ziel);
    r.VrStart = -1;
    r.VrZw = I16(kDistant);
    r.VrZiel = -1;
    r.AnBU = -1;
    r.Strecke = I16(kLine);
    for (int k = 0; k < 20; ++k) {
        r.Elemente[k].Num = -1;
    }
    int k = 0;
    for (const auto& [num, typ] : elements) {
        r.Elemente[k].Num = I16(num);
        r.Elemente[k].Typ = typ;
        r.Elemente[k].Bes = 0;
        ++k;
    }
    k = 0;
    for (const char* t : turnouts) {
        r.Weiche[k++] = t;
    }
}

void PutTrain(int num, const std::string& name, const char* nr, int block) {
    TvarexZug& z = ZugTab[num];
    z.Name = Utf8ToWin1252(name);
    z.NrFpl = nr;
    z.NrFplAlt = nr;
    z.InAkt = 0;
    z.Ort = I16(block);
    z.RiIst = 1;
    z.RiSoll = 1;
    z.Block[1] = I16(block);
    TvarexBlock& b = BlockTab[block];
    b.Zug = I16(num);
    b.ZugRi = 1;
    b.ZugNr = nr;
}

} // namespace

void SampleLayout() {
    EmptyLayout();

    // Blocks, left to right; the signal at each forward end.
    const BlockSpec blocks[] = {
        {kBlockA1, "1", "1", 40, 100, 100, kSignalA1},
        {kBlockA2, "1", "2", 40, 140, 70, kSignalA2},
        {kBlockA3, "1", "3", 200, 100, 80, -1},
        {kBlockL1, "3", "1", 300, 100, 120, -1},
        {kBlockL2, "3", "2", 440, 100, 120, -1},
        {kBlockB3, "2", "3", 580, 100, 80, -1},
        {kBlockB1, "2", "1", 720, 100, 100, kSignalB1},
        {kBlockB2, "2", "2", 750, 140, 70, kSignalB2},
    };
    int index = 1;
    for (const BlockSpec& s : blocks) {
        PutBlock(s, index++);
    }

    // Turnout 1 with its point on the right (kind 2), turnout 2 on the left (kind 0), each
    // branching off downwards.
    PutTurnout(kTurnoutA, 1, "1", kBlockA3, 2, 140, 104);
    PutTurnout(kTurnoutB, 2, "2", kBlockB3, 0, 660, 104);

    // Exit signals (light signals, lamps Hp0 and Hp1 on the LED chain) and the distant signal.
    struct SignalSpec {
        const char* bereich;
        const char* bez;
        int typ;
        int block;
        int x, y;
    };
    const SignalSpec signals[] = {
        {"1", "N1", 1, kBlockA1, 140, 80}, {"1", "N2", 1, kBlockA2, 140, 140},
        {"2", "N1", 1, kBlockB1, 820, 80}, {"2", "N2", 1, kBlockB2, 820, 140},
        {"3", "V2", 9, kBlockL2, 540, 80},
    };
    for (const SignalSpec& s : signals) {
        TvarexSignal& sig = PutSignal(s.bereich, s.bez, s.typ, s.block, s.x, s.y);
        if (s.typ == 1) {
            sig.LHp0 = I16(kLedHp0(sig.Index));
            sig.LHp1 = I16(kLedHp1(sig.Index));
        }
    }

    // The single-track line.
    TvarexStrecke& line = StreckenTab[kLine];
    line.Index = 1;
    line.Lupe = 1;
    line.Beru = 1;
    line.PosX = 380;
    line.PosY = 60;
    line.PosXB = 190;
    line.PosYB = 30;
    line.Block[1] = I16(kBlockL1);
    line.Block[2] = I16(kBlockL2);
    line.Bereich = "3";
    line.Bez = "A-B";

    // The level crossing in the line's first block.
    TvarexBahnUG& u = BahnUGTab.Append();
    InitBahnUGNew(u, I16(BahnUGTab.Length() - 1));
    AnzBahnUG = I16(BahnUGTab.Length());
    u.Bereich = "3";
    u.Bez = "1";
    u.km = "2,40";
    u.Block = I16(kBlockL1);
    u.Lupe = 1;
    u.Beru = 1;
    u.PosX = 350;
    u.PosY = 70;
    u.PosXB = 175;
    u.PosYB = 35;
    // Closed by the routes over it (no closing trigger of its own), opened behind the train.
    u.AufBlock = I16(kBlockL2);
    u.AufBlockR = I16(kBlockA3);
    u.Wzu = I16(kBarrier);
    u.Wauf = I16(kBarrier);
    u.Lzu = I16(kLedBarrierClosed);
    u.Lauf = I16(kLedBarrierOpen);

    // Routes from each Adorf track to the Bstadt track of the same number.
    const std::initializer_list<std::pair<int, const char*>> path = {
        {kBlockA3, "B"}, {kBlockL1, "B"}, {kCrossing, "U"}, {kBlockL2, "B"}, {kBlockB3, "B"}};
    PutRoute("1N1.2N1", kBlockA1, kBlockB1, kSignalA1, kSignalB1, path, {"1R", "2R"});
    PutRoute("1N2.2N2", kBlockA2, kBlockB2, kSignalA2, kSignalB2, path, {"1L", "2L"});

    // The trains, and the run of the second.
    PutTrain(kTrain1, "Nahverkehrszug", "1001", kBlockA1);
    PutTrain(kTrain2, "Güterzug", "90002", kBlockA2);
    AddRun(kRun, {
                     {.typ = "Fst", .code = kRoute2},
                     {.typ = "Bhf", .block = kBlockA2, .tempo = 8},
                     {.typ = "Bhf", .block = kBlockB2, .halt = 1},
                     {.typ = "End"},
                 });
    ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) {
        TvarexZNummer& run = runs[runs.Length() - 1];
        run.Kz = "Dg";
        run.Von = "Adorf";
        run.Nach = "Bstadt";
        run.Name = Utf8ToWin1252("Güter nach Bstadt");
    });
}

void WriteSampleFiles(const std::string& dir) {
    SampleLayout();
    const std::string base = dir + "/Beispiel";
    SaveData(base + ".dat");
    BSave(base + ".bda", 0);
    SaveZlf(base + ".zlf");
}

} // namespace varex::test
