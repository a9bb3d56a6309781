// Other-element symbols drawn through the Qt canvas, placed by ArToSonst with the Qt text
// metrics: station texts with their red part, arrows with numbers, uncouplers, buffer stops.
#include "data/sonst_tab.h"
#include "gui/qt_canvas.h"
#include "gui/view_panel.h"
#include "support/qt/arial_stand_in.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"
#include "symbols/sonst.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <string>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

constexpr TColor kImage = clTeal;

class SonstPixels : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        InstallSymbolHooks(); // the Qt text metrics among them
        SetDefaultColours();
        FarbeHintergrund = clNavy;
        ShowSonst = false;
        SonstTab.Clear();
        SymSonstige.Clear();
        SymSonstigeB.Clear();
    }
    void TearDown() override {
        SymSonstige.Clear();
        SymSonstigeB.Clear();
        SonstTab.Clear();
        SetDefaultColours();
        ShowSonst = false;
    }

    // Element 0 of kind typ, placed.
    TSonst& Place(int typ, int len, int hoe, const char* text1, const char* text2) {
        SonstTab.SetLength(1);
        SymSonstige.SetLength(1);
        SymSonstigeB.SetLength(1);
        TvarexSonst& r = SonstTab[0];
        r = TvarexSonst{};
        r.Typ = static_cast<std::int16_t>(typ);
        r.PosX = 100;
        r.PosY = 60;
        r.Len = static_cast<std::int16_t>(len);
        r.Hoe = static_cast<std::int16_t>(hoe);
        r.LenB = static_cast<std::int16_t>(len);
        r.HoeB = static_cast<std::int16_t>(hoe);
        r.Text1 = text1;
        r.Text2 = text2;
        TSonst& d = SymSonstige.Emplace(0);
        TSonstB& b = SymSonstigeB.Emplace(0);
        d.Typ = b.Typ = typ;
        d.Bereich = b.Bereich = "10";
        d.KeyText = b.KeyText = "Nord";
        ArToSonst(0);
        return d;
    }
};

int QtWidth(const TFont& font, const std::string& text) {
    return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

// The width the text covers when the canvas draws it: what the symbols fit themselves to.
int DrawnWidth(const TFont& font, const std::string& text) {
    return QtFontFor(font).DrawnWidth(text);
}

// The rightmost column in which the canvas, drawing the text at x = 0 with room to spare, puts
// ink; -1 for none.
int LastInkedColumn(const TFont& font, const std::string& text) {
    test::DrawingControl c;
    c.SetBounds(0, 0, 400, 40);
    c.draw = [&](TCanvas& canvas) {
        canvas.Font.Name = font.Name;
        canvas.Font.Size = font.Size;
        canvas.Font.Style = font.Style;
        canvas.Font.Color = clWhite;
        canvas.Brush.Color = clBlack;
        canvas.TextOut(0, 0, text);
    };
    return test::LastInkedColumn(RenderSymbol(c, clBlack), clBlack);
}

TEST_F(SonstPixels, StationTextFitsItsTextAndShowsTheSecondPartOnRed) {
    TSonst& d = Place(0, 50, 30, "Bf ", "N");
    const TFont font = SonstStationFont(false);
    EXPECT_EQ(d.Width(), DrawnWidth(font, "Bf Nord  (N) 10") + 5);
    EXPECT_EQ(d.Height(), QFontMetrics(ToQFont(font)).height());
    const QImage img = RenderSymbol(d, kImage);
    const int redFrom = QtWidth(font, "Bf Nord  ");
    const int redTo = redFrom + QtWidth(font, "(N) 10");
    // the first part on the background colour, the two blanks not drawn, then red
    const int firstTo = QtWidth(font, "Bf Nord");
    EXPECT_EQ(PixelAt(img, 0, 1), FarbeHintergrund);
    EXPECT_EQ(PixelAt(img, firstTo - 1, 1), FarbeHintergrund);
    EXPECT_EQ(PixelAt(img, firstTo, 1), kImage);
    EXPECT_EQ(PixelAt(img, redFrom - 1, 1), kImage);
    EXPECT_EQ(PixelAt(img, redFrom, 1), FarbeRot);
    EXPECT_EQ(PixelAt(img, redTo - 1, 1), FarbeRot);
    EXPECT_EQ(PixelAt(img, redTo, 1), kImage);
    EXPECT_GT(CountColour(img, Rect(0, 0, redFrom, d.Height()), FarbeText), 10);
    EXPECT_GT(CountColour(img, Rect(redFrom, 0, redTo, d.Height()), FarbeText), 10);
    // painting again changes nothing
    const TRect bounds = d.BoundsRect();
    RenderSymbol(d, kImage);
    EXPECT_EQ(d.BoundsRect(), bounds);
    EXPECT_EQ(SymSonstigeB.At(0).Width(),
              DrawnWidth(SonstStationFont(true), "Bf Nord  (N) 10") + 5);
}

TEST_F(SonstPixels, PlainTextOfHeight5IsWrittenIn8Points) {
    TSonst& d = Place(1, 0, 5, "Abc", "def");
    EXPECT_EQ(d.Hoe, 8);
    const TFont font = SonstTextFont(8, 0, 8);
    EXPECT_EQ(d.Width(), DrawnWidth(font, "Abcdef") + 5);
    EXPECT_EQ(d.Height(), QFontMetrics(ToQFont(font)).height());
    const QImage img = RenderSymbol(d, kImage);
    EXPECT_GT(CountColour(img, Rect(0, 0, d.Width(), d.Height()), FarbeText), 10);
    EXPECT_EQ(PixelAt(img, d.Width() - 1, 0), kImage); // the 5 spare pixels
}

// The sample's station names, bold plain texts of 14 points: placed again and again (as every
// start and every load places them), each symbol is as wide as what the canvas draws of its
// name, so that its paint, clipped to the symbol, shows the last letter; in each face a system
// may give for "Arial".
TEST_F(SonstPixels, NamesArePaintedWholeEveryTimeTheyArePlaced) {
    for (const char* face : test::kArialStandIns) {
        test::ArialStandIn standIn(face);
        ASSERT_TRUE(standIn.Installed()) << face << " is missing: scripts/deps.sh installs it";
        ASSERT_TRUE(test::ArialStandIn::ArialFamily().startsWith(face));
        for (int round = 0; round < 3; ++round) {
            for (const char* name : {"Adorf", "Bstadt", "Hauptbahnhof Ost"}) {
                SCOPED_TRACE(std::string(face) + " " + name + " round " + std::to_string(round));
                TSonst& d = Place(1, 1, 14, name, "");
                const TFont font = SonstTextFont(14, 1, 8);
                const int ink = LastInkedColumn(font, name);
                ASSERT_GT(ink, 0);
                EXPECT_GT(d.Width(), ink);
                // the symbol's own paint reaches the last letter's ink
                const QImage img = RenderSymbol(d, kImage);
                EXPECT_GT(CountColour(img, Rect(ink - 2, 0, ink + 1, d.Height()), FarbeText), 0);
            }
        }
    }
}

TEST_F(SonstPixels, ArrowWithNumberRightOfItsText) {
    TSonst& d = Place(4, 80, 2, "12", "");
    const int w = QtWidth(SonstArrowFont(), "12") + 3;
    EXPECT_EQ(d.Width(), DrawnWidth(SonstArrowFont(), "12") + 3 + 26);
    EXPECT_EQ(d.Height(), 16);
    const QImage img = RenderSymbol(d, kImage);
    EXPECT_EQ(PixelAt(img, w + 8, 7), FarbeText);  // the shaft
    EXPECT_EQ(PixelAt(img, w + 22, 8), FarbeText); // near the tip
    EXPECT_EQ(PixelAt(img, w + 8, 4), kImage);
    EXPECT_EQ(PixelAt(img, 1, 1), FarbeRot); // the number on red

    TSonst& none = Place(4, 80, 0, "12", "");
    EXPECT_EQ(none.Width(), 80);
    const QImage empty = RenderSymbol(none, kImage);
    EXPECT_EQ(CountColour(empty, Rect(0, 0, 80, 16), kImage), 80 * 16);
}

TEST_F(SonstPixels, UncouplerTurnsYellowWhileOn) {
    struct Case {
        int len;
        TColor frame, face;
    };
    for (const Case& c : {Case{0, clGray, clSilver}, Case{1, FarbeGelb, FarbeGelb}}) {
        SCOPED_TRACE(c.len);
        TSonst& d = Place(6, c.len, 0, "", "");
        EXPECT_EQ(d.BoundsRect(), Rect(100, 48, 120, 60));
        const QImage img = RenderSymbol(d, kImage);
        EXPECT_EQ(PixelAt(img, 5, 2), c.frame);
        EXPECT_EQ(PixelAt(img, 7, 5), c.face);
        EXPECT_EQ(PixelAt(img, 9, 5), clBlack);
        EXPECT_EQ(PixelAt(img, 10, 5), clBlack);
        EXPECT_EQ(PixelAt(img, 12, 5), c.face);
        EXPECT_EQ(PixelAt(img, 15, 5), kImage);
        const QImage overview = RenderSymbol(SymSonstigeB.At(0), kImage, 20, 12);
        EXPECT_EQ(CountColour(overview, Rect(0, 0, 20, 12), kImage), 20 * 12);
    }
}

TEST_F(SonstPixels, BufferStopAndPlatform) {
    TSonst& stop = Place(3, 0, 0, "", "");
    const QImage s = RenderSymbol(stop, kImage);
    EXPECT_EQ(CountColour(s, Rect(0, 0, 6, 14), FarbeText), 5 * 14);

    TSonst& platform = Place(2, 40, 1, "", "");
    const QImage p = RenderSymbol(platform, kImage);
    EXPECT_EQ(PixelAt(p, 20, 1), FarbeText); // upper edge
    EXPECT_EQ(PixelAt(p, 20, 8), FarbeText); // lower edge
    EXPECT_EQ(PixelAt(p, 20, 4), FarbeText); // tick at 10 i
    EXPECT_EQ(PixelAt(p, 15, 4), kImage);
}

TEST_F(SonstPixels, OperatingAreaFillNavy) {
    ShowSonst = true;
    TSonst& d = Place(5, 30, 0, "", "");
    const QImage img = RenderSymbol(d, kImage);
    EXPECT_EQ(PixelAt(img, 20, 6), clNavy);
    EXPECT_EQ(PixelAt(img, 10, 3), clSilver);
}

} // namespace
} // namespace varex
