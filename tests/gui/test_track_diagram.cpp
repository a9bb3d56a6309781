// A fixture layout with elements of every kind, loaded from its layout file onto view panels:
// every symbol is drawn on its view. With VAREX_SCREENSHOT_DIR set, the detail view and the
// overview are also written there as PNG files (for a look under Xvfb).
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "gui/view_panel.h"
#include "support/fixture_layout.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "support/recording_layout_windows.h"
#include "symbols/bahnug.h"
#include "symbols/create.h"
#include "symbols/framework.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace varex {
namespace {

namespace fs = std::filesystem;

// The layout windows with real view panels in place of the recording views.
class PanelSymbolWindows : public test::RecordingLayoutWindows {
public:
    // Each panel is 760 x 420 so that the whole grid of PlaceOnOneView() fits: the rightmost
    // column starts at x 620 and the sixteenth cell at y 360.
    PanelSymbolWindows() {
        for (auto& v : lupenPanels) {
            v = std::make_unique<TViewPanel>();
            v->resize(760, 420);
        }
        for (auto& v : beruPanels) {
            v = std::make_unique<TViewPanel>();
            v->resize(760, 420);
        }
    }
    // Hands out a bare pointer while the array keeps ownership. The index is the view number
    // itself, so view 1 is panel 1, and at() throws for a number past the last panel.
    TControlHost* LupenFlaeche(int i) override { return lupenPanels.at(std::size_t(i)).get(); }
    TControlHost* BeruFlaeche(int i) override { return beruPanels.at(std::size_t(i)).get(); }

    std::array<std::unique_ptr<TViewPanel>, 9> lupenPanels;
    std::array<std::unique_ptr<TViewPanel>, 6> beruPanels;
};

// Every element on detail view 1 and overview 1, each in a cell of its own.
void PlaceOnOneView() {
    int cell = 0;
    // Five cells to a row, 150 apart, with rows 100 apart. The counter runs on through all the
    // loops below: the two blocks take (20,60) and (170,60), the turnout (320,60), the line
    // (470,60), the first signal (620,60), and the second signal starts the next row at (20,160).
    auto next = [&cell](int& x, int& y) {
        x = 20 + (cell % 5) * 150;
        y = 60 + (cell / 5) * 100;
        ++cell;
    };
    int x = 0;
    int y = 0;
    for (int n : {3, 7}) {
        TvarexBlock& b = BlockTab[n];
        next(x, y);
        // The position is narrowed to the 16 bits of the table fields. The overview gets the same
        // position as the detail view, so one grid serves both.
        b.Lupe = 1, b.Beru = 1, b.Xpos = Narrow<std::int16_t>(x), b.Ypos = Narrow<std::int16_t>(y);
        b.XposB = b.Xpos, b.YposB = b.Ypos, b.Len = 100, b.LenB = 100;
    }
    {
        TvarexWeiche& w = WeichenTab[12];
        next(x, y);
        w.Lupe = 1, w.Beru = 1, w.PosX = Narrow<std::int16_t>(x), w.PosY = Narrow<std::int16_t>(y);
        w.PosXB = w.PosX, w.PosYB = w.PosY;
    }
    {
        TvarexStrecke& s = StreckenTab[2];
        next(x, y);
        s.Lupe = 1, s.Beru = 1, s.PosX = Narrow<std::int16_t>(x), s.PosY = Narrow<std::int16_t>(y);
        s.PosXB = s.PosX, s.PosYB = s.PosY;
    }
    for (auto& s : SignalTab) {
        next(x, y);
        s.Lupe = 1, s.Beru = 1, s.PosX = Narrow<std::int16_t>(x), s.PosY = Narrow<std::int16_t>(y);
        s.PosXB = s.PosX, s.PosYB = s.PosY;
    }
    for (auto& s : SonstTab) {
        next(x, y);
        s.Lupe = 1, s.Beru = 1, s.PosX = Narrow<std::int16_t>(x), s.PosY = Narrow<std::int16_t>(y);
        s.PosXB = s.PosX, s.PosYB = s.PosY;
        s.Text1 = "Bhf";
        s.Text2 = "1";
    }
    for (auto& u : BahnUGTab) {
        next(x, y);
        u.Lupe = 1, u.Beru = 1, u.PosX = Narrow<std::int16_t>(x), u.PosY = Narrow<std::int16_t>(y);
        u.PosXB = u.PosX, u.PosYB = u.PosY, u.Len = 80, u.LenB = 60, u.LenM = 30, u.LenMB = 25;
    }
    for (auto& g : GleisTab) {
        next(x, y);
        g.Lupe = 1, g.Beru = 1, g.PosX = Narrow<std::int16_t>(x);
        // Both heights get the cell's y, so the track stays within its own row of the grid.
        g.PosY1 = g.PosY2 = Narrow<std::int16_t>(y);
        g.PosXB = g.PosX, g.PosY1B = g.PosY2B = g.PosY1, g.Len = 80, g.Len1 = 80, g.LenB = 80,
        g.Len1B = 80;
    }
    for (int i : {1, 2}) {
        next(x, y);
        // Separation points are placed on the detail view alone, which is why the test expects 16
        // symbols there and 14 on the overview.
        TrennTab[i].Lupe = 1, TrennTab[i].PosX = Narrow<std::int16_t>(x),
        TrennTab[i].PosY = Narrow<std::int16_t>(y);
    }
}

// Pixels within the control's bounds that differ from the view's background.
int Ink(const QImage& view, const TGraphicControl& c) {
    // The bounds are cut to the picture first, as a symbol may reach past the view's edge. The
    // result is the area less its background pixels: 100 x 20 with 1900 of background gives 100.
    // The count can't tell which symbol drew a pixel, so a blank symbol overlapped by another
    // would pass; hence the separate cells.
    const TRect r = c.BoundsRect();
    const TRect inside = Rect(std::max(r.Left, 0), std::max(r.Top, 0),
                              std::min(r.Right, view.width()), std::min(r.Bottom, view.height()));
    return inside.Width() * inside.Height() - test::CountColour(view, inside, FarbeHintergrund);
}

// The tables are filled, placed, written to a file, emptied and then loaded, so the symbols
// checked come from the file and not from the tables as set up here.
TEST(TrackDiagram, EveryElementOfAFixtureLayoutIsDrawnOnItsView) {
    test::EnsureQApplication();
    SetDefaultColours();
    test::FixtureLayout();
    PlaceOnOneView();
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("varex_diagram_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "anlage.dat").string();
    {
        // The inner block closes the stream, which writes out its buffer before LoadData() reads
        // the file.
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = BuildLayoutFile();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    test::EmptyLayout();

    PanelSymbolWindows w;
    // ASSERT and not EXPECT, because the symbol arrays read below are filled by this load.
    ASSERT_TRUE(LoadData(path, true, w));

    TViewPanel& lupe = *w.lupenPanels[1];
    TViewPanel& beru = *w.beruPanels[1];
    // The terms follow the order of placement: blocks, turnout, line, signals, other elements,
    // level crossings, tracks, separation points.
    EXPECT_EQ(lupe.Controls().size(), 2u + 1 + 1 + 3 + 3 + 2 + 2 + 2);
    EXPECT_EQ(beru.Controls().size(), 2u + 1 + 1 + 3 + 3 + 2 + 2);
    // grab() paints a widget into a picture even when it was never shown.
    const QImage detail = lupe.grab().toImage();
    const QImage overview = beru.grab().toImage();
    // QImage::save() creates no directories, so the one named here must exist already.
    if (const char* shots = std::getenv("VAREX_SCREENSHOT_DIR")) {
        detail.save(QString::fromStdString((fs::path(shots) / "lupe1.png").string()));
        overview.save(QString::fromStdString((fs::path(shots) / "beru1.png").string()));
    }

    auto check = [](const QImage& image, const TGraphicControl& c, const char* kind) {
        EXPECT_GT(c.Width(), 0) << kind;
        EXPECT_GT(Ink(image, c), 0) << kind << " at " << c.Left() << "," << c.Top();
    };
    for (int i = 0; i < SymHGleise.Length(); ++i) {
        check(detail, SymHGleise.At(i), "block");
        check(overview, SymHGleiseB.At(i), "block overview");
    }
    // Row 12 of the turnout table and row 2 of the line table are both found at index 0 of their
    // symbol arrays. The separation points further down are looked up by their table number
    // instead.
    check(detail, SymWeichen.At(0), "turnout");
    check(overview, SymWeichenB.At(0), "turnout overview");
    check(detail, SymStrecken.At(0), "line");
    check(overview, SymStreckenB.At(0), "line overview");
    for (int i = 0; i < SymSignale.Length(); ++i) {
        check(detail, SymSignale.At(i), "signal");
        // Relies on symbol i belonging to table row i. The count above covers signals of any type
        // on the overview; type 9 is merely not asked for ink there.
        if (SignalTab[i].Typ != 9) { // type 9 has no overview picture
            check(overview, SymSignaleB.At(i), "signal overview");
        }
    }
    for (int i = 0; i < SymSonstige.Length(); ++i) {
        check(detail, SymSonstige.At(i), "other element");
        if (SymSonstigeB.At(i).Typ != skEntkuppler) {
            check(overview, SymSonstigeB.At(i), "other element overview");
        }
    }
    for (int i = 0; i < SymBahnUG.Length(); ++i) {
        check(detail, SymBahnUG.At(i), "level crossing");
        check(overview, SymBahnUGB.At(i), "level crossing overview");
    }
    for (int i = 0; i < SymGleise.Length(); ++i) {
        check(detail, SymGleise.At(i), "track");
        check(overview, SymGleiseB.At(i), "track overview");
    }
    check(detail, SymTrenn.At(1), "separation point");
    check(detail, SymTrenn.At(2), "separation point");

    // Emptied while the panels still exist, so that the next line can see the symbols leave their
    // view.
    test::EmptyLayout();
    EXPECT_TRUE(lupe.Controls().empty());
    fs::remove_all(dir);
}

} // namespace
} // namespace varex
