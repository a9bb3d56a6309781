#include "support/sample_layout.h"

#include "data/bahnug_tab.h"
#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "platform/checked.h"
#include "platform/filereplace.h"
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

// Where the sample lies on its views. The detail view of the main window at its default size
// is 943 by 618 pixels; the diagram runs across its whole width with the two tracks of each
// station 80 pixels apart, in the middle of the view. The area overview shows the same in
// thin lines, its tracks 30 pixels apart.
//
// Along each track, left to right: the block, then (at the forward end of a station track)
// the exit signal, whose mast is a 30-pixel piece of the track with the signal head below it
// and its name below the block's end; the turnouts join the tracks without a gap. Adorf's
// track 4 lies above track 1 (80 pixels, turnout spacing 2), Adorf's and Bstadt's track 2
// below it.
constexpr int kUp = 270;        // detail view: y of the upper track
constexpr int kDown = kUp + 80; // the lower track (turnout spacing 2)
constexpr int kTop = kUp - 80;  // Adorf's track 4
constexpr int kUpB = 290;       // area overview: y of the upper track
constexpr int kDownB = kUpB + 30;
constexpr int kTopB = kUpB - 30;
constexpr int kLeft = 27;  // x where the station tracks of Adorf begin
constexpr int kMast = 30;  // a signal's mast on the detail view
constexpr int kMastB = 21; // a signal on the overview
constexpr int kLenA1 = 100, kLenA4 = 100, kLenA3 = 80, kLenL1 = 100, kLenL2 = 100, kLenB3 = 90,
              kLenB1 = 105;
// Turnouts: point leg 20, branches 60 (turnout 2's diverging branch 40: drawn with spacing 2
// it then ends where the straight one does).
constexpr int kLenM = 20, kLenG = 60;

// Cells of a row of the graphical timetable's layout and of the automatic route table.
constexpr int kFplSpalten = 5;
constexpr int kAutoRouteSpalten = 4;

// x of the pieces along the tracks, detail view and overview.
struct Strip {
    int a1;   // 10B1 and 10B2
    int sigA; // 10N1 and 10N2
    int w1;   // turnout 1 (point on the right): x of its point piece
    int w3;   // turnout 3 (point on the right, branching off upwards to track 4)
    int a4;   // 10B4
    int sig4; // 10N4
    int a3, l1, l2, b3;
    int w2;   // turnout 2 (point on the left): x of its point piece
    int b1;   // 20B1 and 20B2
    int sigB; // 20N1 and 20N2
};

// Detail view: turnouts 1 and 3 have their straight branch (and turnout 3 its diverging
// branch) begin kLenG before the point piece, their point leg end 8 + kLenM after it; turnout
// 2's point leg begins kLenM before its point piece, its branches end 8 + kLenG after it.
constexpr Strip Detail() {
    Strip s{};
    s.a1 = kLeft;
    s.sigA = s.a1 + kLenA1;
    s.w1 = s.sigA + kMast + kLenG;
    s.w3 = s.w1 + 9 + kLenM + kLenG;
    s.sig4 = s.w3 - kLenG - kMast;
    s.a4 = s.sig4 - kLenA4;
    s.a3 = s.w3 + 9 + kLenM;
    s.l1 = s.a3 + kLenA3;
    s.l2 = s.l1 + kLenL1;
    s.b3 = s.l2 + kLenL2;
    s.w2 = s.b3 + kLenB3 + kLenM;
    s.b1 = s.w2 + 9 + kLenG;
    s.sigB = s.b1 + kLenB1;
    return s;
}

// Overview: the lines of turnouts 1 and 3 run kLenG + 1 left of their point and kLenM right of
// it, those of turnout 2 kLenM + 1 left and kLenG right.
constexpr Strip Overview() {
    Strip s{};
    s.a1 = kLeft + 12;
    s.sigA = s.a1 + kLenA1;
    s.w1 = s.sigA + kMastB + kLenG + 1;
    s.w3 = s.w1 + kLenM + 1 + kLenG + 1;
    s.sig4 = s.w3 - kLenG - 1 - kMastB;
    s.a4 = s.sig4 - kLenA4;
    s.a3 = s.w3 + kLenM + 1;
    s.l1 = s.a3 + kLenA3;
    s.l2 = s.l1 + kLenL1;
    s.b3 = s.l2 + kLenL2;
    s.w2 = s.b3 + kLenB3 + kLenM + 1;
    s.b1 = s.w2 + kLenG + 1;
    s.sigB = s.b1 + kLenB1;
    return s;
}

struct BlockSpec {
    int num;
    const char* bereich;
    const char* gleis;
    int x, y, len;
    int xB, yB;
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
    b.XposB = I16(s.xB);
    b.YposB = I16(s.yB);
    b.LenB = I16(s.len);
    b.Bereich = s.bereich;
    b.Gleis = s.gleis;
    // A free block shows its track name; the train number replaces it while a train stands
    // there (and only then: the occupancy takes over the number only from a block that shows
    // its track name).
    b.ZugNr = s.gleis;
    b.SigV = I16(s.sigV);
    b.SigR = -1;
}

struct TurnoutSpec {
    int num;
    const char* bereich;
    int block;
    int typ;
    int x, xB;
    int lenA;
    int links; // the position it lies in: 1 left
};

void PutTurnout(const TurnoutSpec& s, int index) {
    TvarexWeiche& w = WeichenTab[s.num];
    w.Index = I16(index);
    w.Lupe = 1;
    w.Beru = 1;
    w.Block = I16(s.block);
    w.Typ = I16(s.typ);
    w.PosX = I16(s.x);
    w.PosY = I16(kUp);
    w.PosH = 2; // the second track 80 pixels below the first
    w.LenM = I16(kLenM);
    w.LenG = I16(kLenG);
    w.LenA = I16(s.lenA);
    w.PosXB = I16(s.xB);
    w.PosYB = I16(kUpB);
    w.PosHB = 1; // 30 pixels below on the overview
    w.LenMB = I16(kLenM);
    w.LenGB = I16(kLenG);
    w.LenAB = I16(kLenG);
    w.Bereich = s.bereich;
    w.Weiche = std::to_string(s.num);
    w.Links = static_cast<std::uint8_t>(s.links);
}

TvarexSignal& PutSignal(const char* bereich, const char* bez, int typ, int block, int x, int y,
                        int xB, int yB) {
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
    s.PosXB = I16(xB);
    s.PosYB = I16(yB);
    s.Len = I16(kMast);
    s.LenB = 15;
    return s;
}

void PutText(const char* text, int x, int y, int xB, int yB) {
    TvarexSonst& t = SonstTab.Append();
    InitSonstNew(t, I16(SonstTab.Length() - 1));
    AnzSonstige = I16(SonstTab.Length());
    t.Typ = 1; // plain text
    t.Lupe = 1;
    t.Beru = 1;
    t.PosX = I16(x);
    t.PosY = I16(y);
    t.Len = 1;  // bold
    t.Hoe = 14; // font size
    t.PosXB = I16(xB);
    t.PosYB = I16(yB);
    t.LenB = 1;
    t.HoeB = 10;
    t.Bereich = "0";
    t.Text1 = text;
}

// A route; rs 0 a train route, 1 a shunting route.
void PutRoute(const char* kennung, int rs, int von, int nach, int start, int ziel,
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
    r.RS = I16(rs);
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

// Category, origin, destination, name and mark of the run added last.
void RunHeader(const char* kz, const char* von, const char* nach, const std::string& name,
               const char* st) {
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
        TvarexZNummer& run = runs[runs.Length() - 1];
        run.Kz = kz;
        run.Von = von;
        run.Nach = nach;
        run.Name = Utf8ToWin1252(name);
        run.St = st;
    });
}

} // namespace

ChannelCounts SampleChannelCounts() {
    return ChannelCountsFromCards({5, 1, 1, 2, 1, 0, 0, 1, 0, 0});
}

void SampleLayout() {
    EmptyLayout();
    constexpr Strip d = Detail();
    constexpr Strip o = Overview();

    // Blocks, left to right; the signal at each forward end. Adorf's track 4 came last.
    const BlockSpec blocks[] = {
        {kBlockA1, "10", "1", d.a1, kUp, kLenA1, o.a1, kUpB, kSignalA1},
        {kBlockA2, "10", "2", d.a1, kDown, kLenA1, o.a1, kDownB, kSignalA2},
        {kBlockA3, "10", "3", d.a3, kUp, kLenA3, o.a3, kUpB, -1},
        {kBlockL1, "30", "1", d.l1, kUp, kLenL1, o.l1, kUpB, -1},
        {kBlockL2, "30", "2", d.l2, kUp, kLenL2, o.l2, kUpB, -1},
        {kBlockB3, "20", "3", d.b3, kUp, kLenB3, o.b3, kUpB, -1},
        {kBlockB1, "20", "1", d.b1, kUp, kLenB1, o.b1, kUpB, kSignalB1},
        {kBlockB2, "20", "2", d.b1, kDown, kLenB1, o.b1, kDownB, kSignalB2},
        {kBlockA4, "10", "4", d.a4, kTop, kLenA4, o.a4, kTopB, kSignalA4},
    };
    int index = 1;
    for (const BlockSpec& s : blocks) {
        PutBlock(s, index++);
    }

    // Turnout 1 with its point on the right (kind 2), branching off downwards to track 2;
    // turnout 3 right of it, its point on the right too (kind 3), branching off upwards to
    // track 4; turnout 2 with its point on the left (kind 0), branching off downwards to
    // Bstadt's track 2. Thrown left, turnout 1 takes its diverging branch, turnouts 3 and 2
    // their straight ones (which branch the left position connects is given by the kind).
    // Turnout 3 lies left, on the way of the routes from tracks 1 and 2.
    PutTurnout({kTurnoutA, "10", kBlockA3, 2, d.w1, o.w1, kLenG, 0}, 1);
    PutTurnout({kTurnoutB, "20", kBlockB3, 0, d.w2, o.w2, 40, 0}, 2);
    PutTurnout({kTurnoutC, "10", kBlockA3, 3, d.w3, o.w3, kLenG, 1}, 3);

    // Exit signals (light signals, lamps Hp0 and Hp1 on the LED chain) and the distant signal,
    // a small mark below the line's second block.
    struct SignalSpec {
        const char* bereich;
        const char* bez;
        int typ;
        int block;
        int x, y, xB, yB;
    };
    const SignalSpec signals[] = {
        {"10", "N1", 1, kBlockA1, d.sigA, kUp, o.sigA, kUpB},
        {"10", "N2", 1, kBlockA2, d.sigA, kDown, o.sigA, kDownB},
        {"20", "N1", 1, kBlockB1, d.sigB, kUp, o.sigB, kUpB},
        {"20", "N2", 1, kBlockB2, d.sigB, kDown, o.sigB, kDownB},
        {"30", "V2", 9, kBlockL2, d.b3 - 50, kUp, o.b3 - 50, kUpB},
        {"10", "N4", 1, kBlockA4, d.sig4, kTop, o.sig4, kTopB},
    };
    for (const SignalSpec& s : signals) {
        TvarexSignal& sig = PutSignal(s.bereich, s.bez, s.typ, s.block, s.x, s.y, s.xB, s.yB);
        if (s.typ == 1) {
            sig.LHp0 = I16(kLedHp0(sig.Index));
            sig.LHp1 = I16(kLedHp1(sig.Index));
        }
    }

    // The single-track line, its direction indicator above its second block.
    TvarexStrecke& line = StreckenTab[kLine];
    line.Index = 1;
    line.Lupe = 1;
    line.Beru = 1;
    line.PosX = I16(d.l2 + kLenL2 / 2 - 9);
    line.PosY = I16(kUp - 30);
    line.PosXB = I16(o.l2 + kLenL2 / 2 - 9);
    line.PosYB = I16(kUpB - 25);
    line.Block[1] = I16(kBlockL1);
    line.Block[2] = I16(kBlockL2);
    line.Bereich = "30";
    line.Bez = "A-B";

    // The level crossing in the line's first block, the road crossing the track right of the
    // block's name.
    TvarexBahnUG& u = BahnUGTab.Append();
    InitBahnUGNew(u, I16(BahnUGTab.Length() - 1));
    AnzBahnUG = I16(BahnUGTab.Length());
    u.Bereich = "30";
    u.Bez = "1";
    u.km = "2,40";
    u.Block = I16(kBlockL1);
    u.Lupe = 1;
    u.Beru = 1;
    u.PosX = I16(d.l1 + 60);
    u.PosY = I16(kUp);
    u.PosXB = I16(o.l1 + 60);
    u.PosYB = I16(kUpB);
    // Closed by the routes over it (no closing trigger of its own), opened behind the train.
    u.AufBlock = I16(kBlockL2);
    u.AufBlockR = I16(kBlockA3);
    u.Wzu = I16(kBarrier);
    u.Wauf = I16(kBarrier);
    u.Lzu = I16(kLedBarrierClosed);
    u.Lauf = I16(kLedBarrierOpen);

    // The stations' names above their tracks.
    PutText("Adorf", d.a1, kTop - 70, o.a1, kTopB - 40);
    PutText("Bstadt", d.b1, kTop - 70, o.b1, kTopB - 40);

    // The uncoupler in the middle of Adorf's track 4, found by its area and key text ("EK,"
    // 10EK1); while on it switches its output, the LED kLedUncoupler, for its time.
    TvarexSonst& ek = SonstTab.Append();
    InitSonstNew(ek, I16(SonstTab.Length() - 1));
    AnzSonstige = I16(SonstTab.Length());
    ek.Typ = 6;
    ek.Lupe = 1;
    ek.Beru = 0; // an uncoupler has no symbol on an overview
    ek.PosX = I16(d.a4 + kLenA4 / 2);
    ek.PosY = I16(kTop - 2);
    ek.LenB = I16(kLedUncoupler);
    ek.HoeB = 2000;
    ek.Bereich = "10";
    ek.KeyText = "EK1";

    // A switch of the desk, with its LED.
    TvarexSchalter& schalter = SchalterTab[kSwitch];
    schalter.InUse = 1;
    schalter.Toggle = 1; // its key toggles it
    schalter.Led = I16(kLedSwitch);

    // Routes from each Adorf track to the Bstadt track of the same number: the upper tracks
    // over the straight branches (turnout 1 right, turnout 3 left, turnout 2 left), the lower
    // ones over the diverging branches of turnouts 1 and 2 (turnout 1 left, turnout 3 left,
    // turnout 2 right). From track 4 over turnout 3's diverging branch (right): the train route
    // to Bstadt track 1, and the shunting route to Bstadt track 2, which asks for the release
    // "KF1"/"KF2" (its name begins with "F,").
    const std::initializer_list<std::pair<int, const char*>> path = {
        {kBlockA3, "B"}, {kBlockL1, "B"}, {kCrossing, "U"}, {kBlockL2, "B"}, {kBlockB3, "B"}};
    PutRoute("10N1.20N1", 0, kBlockA1, kBlockB1, kSignalA1, kSignalB1, path, {"1R", "3L", "2L"});
    PutRoute("10N2.20N2", 0, kBlockA2, kBlockB2, kSignalA2, kSignalB2, path, {"1L", "3L", "2R"});
    PutRoute("10N4.20N1", 0, kBlockA4, kBlockB1, kSignalA4, kSignalB1, path, {"3R", "2L"});
    PutRoute("F,10N4.20N2", 1, kBlockA4, kBlockB2, kSignalA4, kSignalB2, path, {"3R", "2R"});

    // The trains and their runs. The steps also carry what the graphical timetable draws and
    // the station view lists: station code, station name, track and time.
    PutTrain(kTrain1, "Nahverkehrszug", "1001", kBlockA1);
    PutTrain(kTrain2, "Güterzug", "90002", kBlockA2);
    // The timetable run of the first train, numbered as the train: it leaves Adorf track 1 at
    // its departure time (the signal holds it until its route is set), asks for the route to
    // Bstadt track 1 and ends there once it has arrived and its arrival time has come. Drawn
    // from track to track: the departure, then the arrival, its stop up to the end.
    AddRun(kTimetableRun, {
                              {.typ = "Bhf",
                               .block = kBlockA1,
                               .code = 1,
                               .tempo = 8,
                               .ri = "V",
                               .zeit = "06:04",
                               .bez = "Adorf",
                               .gleis = "1"},
                              {.typ = "Fst", .code = kRoute1, .zeit = "06:04", .bez = "10N1.20N1"},
                              {.typ = "Bhf",
                               .block = kBlockB1,
                               .code = 2,
                               .zeit = "06:09",
                               .bez = "Bstadt",
                               .gleis = "1"},
                              {.typ = "End", .zeit = "06:12"},
                          });
    RunHeader("RB", "Adorf", "Bstadt", "Frühzug", "F");
    // The train run of the second, which the automatic route table gives it: the route step
    // names the route and is drawn at the track it starts from (its number, route 1, reads as
    // Adorf's station code there).
    AddRun(
        kRun,
        {
            {.typ = "Fst", .code = kRoute2, .zeit = "06:10", .bez = "10N2.20N2", .gleis = "2"},
            {.typ = "Bhf", .block = kBlockA2, .code = 1, .tempo = 8, .zeit = "06:10", .gleis = "2"},
            {.typ = "Bhf", .block = kBlockB2, .code = 2, .halt = 1, .zeit = "06:16", .gleis = "2"},
            {.typ = "End", .zeit = "06:20"},
        });
    RunHeader("Dg", "Adorf", "Bstadt", "Güter nach Bstadt", "");
}

TZeilen SampleFplZeilen() {
    // Gruppe (station code and track), Code, Typ, Text, Position. The first row gives the
    // hours shown (6 to 7); the stations' names follow the title, so that both are written
    // in the title's font; each station lies between two borders, the left one keyed by its
    // code and "000".
    return {
        {"", "6", "Zeit", "", "7"},          {"", "", "Titel", "Adorf - Bstadt", "0"},
        {"", "1", "Bhf", "Adorf", "40"},     {"", "2", "Bhf", "Bstadt", "620"},
        {"01000", "1", "Rand", "", "20"},    {"01001", "1", "Gleis", "1", "80"},
        {"01002", "1", "Gleis", "2", "120"}, {"", "1", "Rand", "", "160"},
        {"02000", "2", "Rand", "", "600"},   {"02001", "2", "Gleis", "1", "660"},
        {"02002", "2", "Gleis", "2", "700"}, {"", "2", "Rand", "", "740"},
    };
}

TZeilen SampleAutoRouteZeilen() {
    // Zug, Block, Route V, Route R: train 2 standing in Adorf track 2 gets run 90002.
    return {
        {std::to_string(kTrain2), std::to_string(kBlockA2), std::to_string(kRun), ""},
    };
}

void WriteSampleFiles(const std::string& dir) {
    SampleLayout();
    const std::string base = dir + "/Beispiel";
    SaveData(base + ".dat");
    BSave(base + ".bda", 0);
    SaveZlf(base + ".zlf");
    ReplaceFile(base + ".fpl", BuildZeilenDatei(SampleFplZeilen(), kFplSpalten, ';'));
    ReplaceFile(base + ".aur", BuildZeilenDatei(SampleAutoRouteZeilen(), kAutoRouteSpalten, ';'));
}

} // namespace varex::test
