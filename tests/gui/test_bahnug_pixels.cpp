// Level-crossing symbols drawn through the Qt canvas: the road, the signs, the track colour and
// the protection pictures; and the menu opening at the mouse on a view panel.
#include "gui/qt_menu.h"
#include "gui/view_panel.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/bahnug.h"
#include "symbols/framework.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

// The colours and the popup hook are global state that outlives a test. SetUp starts from the
// default colours, and TearDown puts both back so that no test depends on the order of the run.
class BahnUGPixels : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SetDefaultColours();
    }
    void TearDown() override {
        SetDefaultColours();
        // The hook of the menu test captures that test's locals by reference, so it must not stay
        // installed after the test body has returned.
        SetPopupHook(nullptr);
        InstallQtPopupHook();
    }
};

// LenM 30, width 80.
void Shape(TBahnUG& u, int typ, int sicher, int status = 0) {
    // Dauer, Auto and Bezeichnung are left alone here: tests set them afterwards, and a second
    // call on the same symbol keeps them.
    u.LenM = 30;
    u.Len = 80;
    u.Typ = typ;
    u.Sicher = sicher;
    u.Status = status;
    u.SetBounds(0, 0, 80, 64);
}

// Must equal the LenM that Shape sets. Sample points count from it: the road edges at M + 1 and M
// + 17 are x 31 and 47.
constexpr int M = 30;

TEST_F(BahnUGPixels, RoadEdgesAndTrack) {
    TBahnUG u;
    Shape(u, 0, 0, 2);
    const QImage img = RenderSymbol(u);
    EXPECT_EQ(PixelAt(img, M + 1, 30), FarbeGelb);  // left road edge
    EXPECT_EQ(PixelAt(img, M + 17, 58), FarbeGelb); // right road edge
    EXPECT_EQ(PixelAt(img, 10, 42), FarbeGruen);    // track left of the road
    EXPECT_EQ(PixelAt(img, 70, 42), FarbeGruen);    // and right of it
    // The last column of the 80 wide symbol stays background, so the track ends before it.
    EXPECT_EQ(PixelAt(img, 79, 42), FarbeHintergrund);
    // Open: the road is not crossed (the dashed centre line runs through y 40..44).
    EXPECT_EQ(PixelAt(img, M + 5, 42), FarbeHintergrund);
    EXPECT_EQ(PixelAt(img, M + 14, 42), FarbeHintergrund);
}

TEST_F(BahnUGPixels, PermanentlyClosedRoadIsRed) {
    TBahnUG u;
    Shape(u, 0, 4);
    u.Dauer = 1;
    const QImage img = RenderSymbol(u);
    EXPECT_EQ(PixelAt(img, M + 1, 30), FarbeRot);
    EXPECT_EQ(PixelAt(img, M + 17, 58), FarbeRot);
}

TEST_F(BahnUGPixels, ProtectionPictures) {
    struct Case {
        int typ, sicher;
        TColor middle; // the road at the track's height
    };
    // With Typ 0 the colour follows Sicher: 0, 5 and 6 leave the road open, 1 and 2 give the text
    // colour, 3, 4 and 7 red. Typ 1 is red even with Sicher 0, where Typ 0 is open.
    const std::vector<Case> cases{
        {0, 0, FarbeHintergrund}, {0, 1, FarbeText}, {0, 2, FarbeText},
        {0, 3, FarbeRot},         {0, 4, FarbeRot},  {0, 5, FarbeHintergrund},
        {0, 6, FarbeHintergrund}, {0, 7, FarbeRot},  {1, 0, FarbeRot},
        {1, 2, FarbeRot},         {1, 5, FarbeRot},  {2, 1, FarbeText},
    };
    for (const Case& c : cases) {
        TBahnUG u;
        Shape(u, c.typ, c.sicher, 1);
        const QImage img = RenderSymbol(u);
        EXPECT_EQ(PixelAt(img, M + 5, 42), c.middle) << c.typ << "/" << c.sicher;
        EXPECT_EQ(PixelAt(img, M + 14, 42), c.middle) << c.typ << "/" << c.sicher;
    }
}

TEST_F(BahnUGPixels, TypeOneWithBlinkPhaseIsDrawnClosedAndKeepsItsField) {
    TBahnUG u;
    Shape(u, 1, 2, 0);
    const QImage img = RenderSymbol(u);
    // Status 0 makes the crossing yellow; the same Typ 1 and Sicher 2 with Status 1 is red in the
    // table above.
    EXPECT_EQ(PixelAt(img, M + 5, 42), FarbeGelb); // track across the road
    // The background lines above and below the crossed track cut the road edges.
    EXPECT_EQ(PixelAt(img, M + 1, 38), FarbeHintergrund);
    EXPECT_EQ(PixelAt(img, M + 1, 45), FarbeHintergrund);
    // Drawing it closed must not be done by writing the field, so Sicher is read again after the
    // paint.
    EXPECT_EQ(u.Sicher, 2);
}

TEST_F(BahnUGPixels, SignsByKind) {
    struct Case {
        int typ;
        bool upper, lower;
    };
    // 3 is 1 + 2 and shows only the upper sign, 9 is 1 + 8 and shows only the lower one.
    for (const Case c :
         {Case{0, false, false}, Case{1, true, true}, Case{3, true, false}, Case{9, false, true}}) {
        TBahnUG u;
        Shape(u, c.typ, 0);
        const QImage img = RenderSymbol(u);
        // Inside the sign boxes, off the centre line.
        EXPECT_EQ(PixelAt(img, M + 7, 33) == FarbeGelb, c.upper) << c.typ;
        EXPECT_EQ(PixelAt(img, M + 7, 52) == FarbeGelb, c.lower) << c.typ;
    }
}

TEST_F(BahnUGPixels, DesignationHiddenFromKindFour) {
    for (int typ : {0, 1, 3, 4, 9}) {
        TBahnUG u;
        Shape(u, typ, 0);
        u.Bezeichnung = "8A";
        const QImage img = RenderSymbol(u);
        // Counting yellow in the box x 20 to 58, y 3 to 18 keeps the check independent of which
        // pixels the font sets.
        const int ink = CountColour(img, Rect(M - 10, 3, M + 28, 18), FarbeGelb);
        EXPECT_EQ(ink > 0, typ < 4) << typ;
    }
}

TEST_F(BahnUGPixels, DesignationColourFollowsTheProtection) {
    TBahnUG u;
    Shape(u, 0, 1);
    QImage img = RenderSymbol(u);
    EXPECT_GT(CountColour(img, Rect(M - 10, 3, M + 28, 18), FarbeRot), 0);
    EXPECT_EQ(CountColour(img, Rect(M - 10, 3, M + 28, 18), FarbeGelb), 0);
    // Automatic lock with permanent closing: red on the text colour.
    u.Auto = 1;
    // Sicher is still 1, so the new colour comes from Auto and Dauer alone.
    u.Dauer = 1;
    img = RenderSymbol(u);
    EXPECT_GT(CountColour(img, Rect(M - 10, 3, M + 28, 18), FarbeText), 0);
}

TEST_F(BahnUGPixels, MonitoringTriangles) {
    TBahnUG u;
    Shape(u, 4 | 16 | 32, 0);
    const QImage img = RenderSymbol(u);
    EXPECT_EQ(PixelAt(img, M + 22, 30), FarbeGelb);
    EXPECT_EQ(PixelAt(img, M - 6, 53), FarbeGelb);
    EXPECT_GT(CountColour(img, Rect(M + 27, 23, 80, 38), FarbeGelb), 0); // "FÜ"
    // Without 16 and 32 both triangle points fall back to background.
    Shape(u, 4, 0);
    const QImage plain = RenderSymbol(u);
    EXPECT_EQ(PixelAt(plain, M + 22, 30), FarbeHintergrund);
    EXPECT_EQ(PixelAt(plain, M - 6, 53), FarbeHintergrund);
}

TEST_F(BahnUGPixels, OverviewRoadTrackAndKm) {
    TBahnUGB b;
    b.LenM = 30;
    b.Len = 70;
    b.Status = 4;
    b.km = "1,5";
    b.SetBounds(0, 0, 70, 64);
    QImage img = RenderSymbol(b);
    EXPECT_EQ(PixelAt(img, 31, 25), FarbeText); // road edges
    // The overview road is narrower: its edges are 8 pixels apart, not 16.
    EXPECT_EQ(PixelAt(img, 39, 45), FarbeText);
    EXPECT_EQ(PixelAt(img, 10, 35), FarbeBlau); // track
    EXPECT_EQ(PixelAt(img, 60, 35), FarbeBlau);
    EXPECT_GT(CountColour(img, Rect(0, 52, 70, 64), FarbeGelb), 0); // km text
    // Typ 2 swaps the km text at the bottom for the name at the top; Typ 4 drops the name too.
    b.Typ = 2;
    img = RenderSymbol(b);
    EXPECT_EQ(CountColour(img, Rect(0, 52, 70, 64), FarbeGelb), 0);
    EXPECT_GT(CountColour(img, Rect(20, 5, 50, 18), FarbeGelb), 0); // the name
    b.Typ = 4;
    img = RenderSymbol(b);
    EXPECT_EQ(CountColour(img, Rect(20, 0, 50, 18), FarbeGelb), 0);
}

TEST_F(BahnUGPixels, MenuOpensAtTheMouseOnAView) {
    TViewPanel view;
    view.resize(300, 200);
    view.move(120, 80);
    view.show();
    TBahnUG u;
    Shape(u, 0, 0);
    // Replaces the bounds from Shape, so a point in the view is the symbol's own point plus (50,
    // 40).
    u.SetBounds(50, 40, 80, 64);
    u.SetParent(&view);
    TPopupMenu* menu = nullptr;
    QPoint at;
    SetPopupHook([&](TPopupMenu& m, int x, int y) {
        menu = &m;
        at = QPoint(x, y);
    });
    const QPoint press(50 + M + 5, 40 + 35); // over the road at the track
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, press);
    EXPECT_EQ(menu, &u.BarrierMenu);
    // The hook gets screen coordinates; passing on the view's point (85, 75) unmapped would not
    // match.
    EXPECT_EQ(at, view.mapToGlobal(press));
    // Cleared so that a second click without a hook call shows as null, not as the earlier menu.
    menu = nullptr;
    const QPoint above(50 + M + 2, 40 + 6); // on the designation
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, above);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, above);
    EXPECT_EQ(menu, &u.SideMenu);
    EXPECT_EQ(at, view.mapToGlobal(above));
    u.SetParent(nullptr);
}

} // namespace
} // namespace varex
