/*
 * Fills the layout tables with made-up elements, one grid cell after another from a single
 * counter, so that symbols of all kinds share one view and no two start in the same cell.
 * DenseLayout clears the old data first and then goes table by table. Blocks, turnouts, lines and
 * separation points count from 1 to their table's limit; the others count from 0 after SetLength
 * and store their number beside the table. Types and states are remainders of the index, not
 * random values.
 */
#include "support/dense_layout.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"

#include <cstdint>
#include <string>

namespace varex::test {

namespace {

constexpr int kGleise = 1000;
constexpr int kBahnUG = 50;
constexpr int kSonstige = 60;

// The next cell of the grid over the view.
struct Cells {
    int next = 0;
    // Columns 0 to 43 give x from 10 to 1730. Cell 600 lies in column 28 and row 13, so it gets x
    // 1130 and y 194.
    std::int16_t x() const { return static_cast<std::int16_t>(10 + (next % 44) * 40); }
    // The row wraps after 70, so cell 3,080 would start again at the top and y never passes 12 +
    // 69 * 14 = 978.
    std::int16_t y() const { return static_cast<std::int16_t>(12 + (next / 44 % 70) * 14); }
    void Step() { ++next; }
};

// A prefix and a number ("A" 12 -> "A12").
std::string Named(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

} // namespace

void DenseLayout() {
    ClearLayoutData();
    Cells cell;
    for (int n = 1; n <= MaxBloecke; ++n, cell.Step()) {
        TvarexBlock& b = BlockTab[n];
        b.Index = I16(n);
        b.Lupe = b.Beru = 1;
        b.Xpos = b.XposB = cell.x();
        b.Ypos = b.YposB = cell.y();
        // Lengths run from 60 to 100 while a cell is 40 wide, so a block reaches over the next
        // cell: block 7 gets 60 + 2 * 10 = 80.
        b.Len = b.LenB = I16(60 + n % 5 * 10);
        // 4 and 3 have no common factor, so 12 blocks in a row show every pair of type and state.
        b.Typ = I16(n % 4);
        b.Stat = I16(n % 3);
        b.Bereich = "30";
        b.Gleis = std::to_string(n);
        if (n % 2 == 0) {
            b.ZugNr = std::to_string(1000 + n);
        }
    }
    for (int n = 1; n <= MaxWeichen; ++n, cell.Step()) {
        TvarexWeiche& w = WeichenTab[n];
        w.Index = I16(n);
        w.Lupe = w.Beru = 1;
        w.PosX = w.PosXB = cell.x();
        w.PosY = w.PosYB = cell.y();
        w.Typ = I16(n % 14);
        w.Stat = I16(n % 3);
        w.Links = static_cast<std::uint8_t>(n % 2);
        w.Bereich = "30";
        w.Weiche = std::to_string(n);
    }
    for (int n = 1; n <= MaxStrecken; ++n, cell.Step()) {
        TvarexStrecke& s = StreckenTab[n];
        s.Index = I16(n);
        s.Lupe = s.Beru = 1;
        s.PosX = s.PosXB = cell.x();
        s.PosY = s.PosYB = cell.y();
        s.VoRu = I16(n % 3);
        s.Bez = Named("E", n);
    }
    SignalTab.SetLength(kDenseSignale);
    for (int i = 0; i < kDenseSignale; ++i, cell.Step()) {
        TvarexSignal& s = SignalTab[i];
        // The Init call comes before the assignments, so the values set below are the ones that
        // stand.
        InitSignalNew(s, I16(i));
        s.Lupe = s.Beru = 1;
        s.PosX = s.PosXB = cell.x();
        s.PosY = s.PosYB = cell.y();
        s.Typ = I16(i % 9);
        s.PosGl = I16(i % 8);
        s.Status = I16(i % 3);
        s.Auto = I16(i % 3);
        s.Bereich = "10";
        s.Bez = Named("A", i);
    }
    AnzSignale = kDenseSignale;
    GleisTab.SetLength(kGleise);
    for (int i = 0; i < kGleise; ++i, cell.Step()) {
        TvarexGleis& g = GleisTab[i];
        InitGleisNew(g, I16(i));
        g.Lupe = g.Beru = 1;
        g.PosX = g.PosXB = cell.x();
        g.PosY1 = g.PosY1B = cell.y();
        // Even tracks end 20 lower than they start, more than a cell's height of 14; odd ones are
        // level.
        g.PosY2 = g.PosY2B = I16(cell.y() + (i % 2 == 0 ? 20 : 0));
        g.Len = g.LenB = 30;
        g.Len1 = g.Len1B = 60;
        g.Typ = I16(i % 9);
        g.Status = I16(i % 2);
        g.Bereich = "20";
        g.Bez = std::to_string(i % 100);
    }
    AnzGleise = kGleise;
    BahnUGTab.SetLength(kBahnUG);
    for (int i = 0; i < kBahnUG; ++i, cell.Step()) {
        TvarexBahnUG& u = BahnUGTab[i];
        InitBahnUGNew(u, I16(i));
        u.Lupe = u.Beru = 1;
        u.PosX = u.PosXB = cell.x();
        u.PosY = u.PosYB = cell.y();
        u.Status = I16(i % 2);
        u.Sicher = I16(i % 5);
        u.Bereich = "10";
        u.Bez = std::to_string(i);
    }
    AnzBahnUG = kBahnUG;
    SonstTab.SetLength(kSonstige);
    for (int i = 0; i < kSonstige; ++i, cell.Step()) {
        TvarexSonst& s = SonstTab[i];
        InitSonstNew(s, I16(i));
        s.Lupe = s.Beru = 1;
        s.PosX = s.PosXB = cell.x();
        s.PosY = s.PosYB = cell.y();
        s.Typ = I16(i % 6);
        s.Bereich = "10";
        s.KeyText = Named("K", i);
        s.Text1 = "Bhf";
        s.Text2 = std::to_string(i);
    }
    AnzSonstige = kSonstige;
    for (int i = 1; i <= MaxTrenn; ++i, cell.Step()) {
        TvarexTrenn& t = TrennTab[i];
        t.VBlock = I16(i);
        t.Lupe = 1;
        t.PosX = cell.x();
        t.PosY = cell.y();
        t.Status = I16(i % 3);
    }
    AnzTrenn = MaxTrenn;
}

} // namespace varex::test
