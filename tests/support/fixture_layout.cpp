/*
 * Fills the program's global layout tables with one small, fixed layout that tests can compare
 * against. FixtureLayout empties everything first, so it can be called repeatedly and leaves
 * nothing from an earlier test. Blocks, turnout, line, train, separation points and switches are
 * written straight to chosen table places, while the other kinds are appended and counted through
 * one helper.
 */
#include "support/fixture_layout.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "platform/checked.h"
#include "symbols/create.h"

namespace varex::test {

void EmptyLayout() {
    CloseAllSymbols();
    CloseLayoutData();
}

namespace {
template <typename T>
T& Append(GrowTable<T>& table, std::int16_t& count, void (*init)(T&, std::int16_t)) {
    // init receives the count from before this element. The new count is read from the table's
    // length, so the two agree afterwards. Callers finish with the returned reference before they
    // append again.
    T& r = table.Append();
    init(r, count);
    count = Narrow<std::int16_t>(table.Length());
    return r;
}
} // namespace

// The fixture: two blocks, a turnout, a line, three signals, two routes, three other elements,
// two level crossings, two tracks, a train, separation points 1, 2 and 4, a switch; with
// run-time fields set as an operating state would leave them.
void FixtureLayout() {
    EmptyLayout();
    // Index runs against the table places: block 7 has Index 2 and block 3 has Index 1, so going
    // by Index and going by place give different orders. Place 7 is also the VBlock of the
    // separation points below.
    TvarexBlock& b7 = BlockTab[7];
    b7.Index = 2;
    b7.Lupe = 1;
    b7.Beru = 1;
    b7.Len = 40;
    b7.Bereich = "30";
    b7.Gleis = "7";
    b7.ZugNr = "4711";
    // The same number as the ZugTab place filled further down; block 3 has 6, a place this
    // function leaves alone.
    b7.Zug = 5;
    b7.Stat = 3;
    b7.FstStart = 4;
    TvarexBlock& b3 = BlockTab[3];
    b3.Index = 1;
    b3.Lupe = 2;
    b3.Beru = 0;
    b3.Len = 39;
    b3.Bereich = "30";
    b3.Gleis = "3";
    b3.ZugNr = "815";
    b3.Zug = 6;

    TvarexWeiche& w12 = WeichenTab[12];
    w12.Index = 1;
    w12.Lupe = 1;
    w12.Beru = 2;
    w12.Stat = 1;
    w12.bSpM = 1;
    w12.Liegt = 1;
    w12.Fst = 3;

    TvarexStrecke& s2 = StreckenTab[2];
    s2.Index = 1;
    s2.Lupe = 3;
    s2.Beru = 1;
    s2.Bez = "E1";
    s2.VoRu = 3;

    const char* sigNames[] = {"A", "B", "C"};
    const int sigTypes[] = {9, 1, 2};
    const int sigAuto[] = {0, 2, 1};
    // The arrays are read side by side: signal B gets Typ 1 and Auto 2. Only the last signal has
    // Beru 3.
    for (int i = 0; i < 3; ++i) {
        TvarexSignal& s = Append(SignalTab, AnzSignale, InitSignalNew);
        s.Lupe = 1;
        s.Beru = static_cast<std::int16_t>(i == 2 ? 3 : 1);
        s.Typ = static_cast<std::int16_t>(sigTypes[i]);
        s.Auto = static_cast<std::int16_t>(sigAuto[i]);
        s.Status = 2;
        s.Marke = 1;
        s.FstZiel = 1;
        s.Bereich = "10";
        s.Bez = sigNames[i];
    }

    // The route names join the signals' Bereich and Bez, "10" and "A" to "10" and "B", so changing
    // either above means changing Kennung here.
    TvarexStrasse& r0 = Append(StrassenTab, AnzStrassen, InitStrasseNew);
    r0.Kennung = "10A-10B";
    r0.Num = 5;
    r0.Aktiv = 1;
    TvarexStrasse& r1 = Append(StrassenTab, AnzStrassen, InitStrasseNew);
    r1.Kennung = "10B-10C";
    r1.Num = 1;

    const int sonstTypes[] = {0, 6, 3};
    const char* keys[] = {"Bf", "E1", "P"};
    // The second element's KeyText, "E1", is also the Bez of the line in StreckenTab.
    for (int i = 0; i < 3; ++i) {
        TvarexSonst& s = Append(SonstTab, AnzSonstige, InitSonstNew);
        s.Lupe = 4;
        s.Beru = 4;
        s.Typ = static_cast<std::int16_t>(sonstTypes[i]);
        s.Bereich = "10";
        s.KeyText = keys[i];
    }

    for (int i = 0; i < 2; ++i) {
        TvarexBahnUG& u = Append(BahnUGTab, AnzBahnUG, InitBahnUGNew);
        u.Lupe = 5;
        u.Beru = 5;
        u.Bereich = "10";
        u.Bez = i == 0 ? "1A" : "2";
        u.Status = 1;
        u.Sicher = 4;
        u.Len = 60;
        u.LenM = 20;
    }

    for (int i = 0; i < 2; ++i) {
        TvarexGleis& g = Append(GleisTab, AnzGleise, InitGleisNew);
        g.Lupe = 6;
        g.Beru = 2;
        g.Bereich = "20";
        g.Bez = i == 0 ? "1" : "12";
        g.Status = 1;
        g.VsM = 1;
    }

    TvarexZug& z = ZugTab[5];
    z.Name = "ICE";
    z.bRng = 1;
    z.Min = 10;
    z.Vsoll = 50;
    z.Vist = 40;

    // Place 3 is left out on purpose of the list, so the filled places have a gap; only point 2
    // has Typ 1.
    for (int i : {1, 2, 4}) {
        TrennTab[i].VBlock = 7;
        TrennTab[i].Lupe = 7;
        TrennTab[i].Typ = static_cast<std::int16_t>(i == 2 ? 1 : 0);
        TrennTab[i].Status = 0;
    }
    AnzTrenn = 2;

    // The places used here, 0, 5 and 1000, need a table that reaches at least to 1000.
    SchalterTab[5].InUse = 1;
    SchalterTab[0].bEin = 1;
    SchalterTab[1000].bEin = 0;
}

} // namespace varex::test
