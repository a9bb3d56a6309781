// Signal symbols drawn through the Qt canvas: every type in its placements and aspects, the
// name with its lock and SB colours, and the frame of a chosen signal.
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"
#include "symbols/signal.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

// Nothing drawn shows this colour (no panel colour is purple).
constexpr TColor kEmpty = clPurple;

class SignalPixels : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SetDefaultColours();
        ResetSymbolPanelState();
        ShowSignal = false;
    }
    void TearDown() override {
        SetDefaultColours();
        ResetSymbolPanelState();
        ShowSignal = false;
    }
};

// A detail symbol of the type and placement, sized as the placement sizes it (L 30).
void Place(TSignal& s, int typ, int posGl, int len = 30) {
    s.Typ = typ;
    s.PosGl = posGl;
    s.Len = len;
    const SignalBounds b = SignalDetailBounds(typ, posGl, 0, 0, len);
    s.SetBounds(0, 0, b.Width, b.Height);
    s.Bezeichnung = "A";
}

void Place(TSignalB& s, int typ, int posGl, int len = 30) {
    s.Typ = typ;
    s.PosGl = posGl;
    s.Len = len;
    const SignalBounds b = SignalOverviewBounds(typ, posGl, 0, 0, len);
    s.SetBounds(0, 0, b.Width, b.Height);
}

// Probe points of a main signal's parts in one placement variant (L 30).
struct MainProbes {
    int posGl;
    TPoint mast, foot, monitor, head, lamp;
    bool hasStopBar;
    TPoint stopBar;
    TPoint armOnly;  // covered by the second arm only
    TPoint headOnly; // covered by the one-arm head only (not by the second arm)
    TPoint zs1, zs7; // inside the substitute-signal triangles
    TPoint frame;    // on the frame of a chosen signal
    TRect nameBox;   // around the name
};

const std::vector<MainProbes>& Variants() {
    static const std::vector<MainProbes> v{
        {1,
         {15, 26},
         {11, 23},
         {27, 26},
         {33, 10},
         {16, 10},
         true,
         {22, 13},
         {28, 13},
         {22, 10},
         {28, 9},
         {25, 9},
         {26, 1},
         {43, 3, 65, 20}},
        {0,
         {35, 8},
         {31, 5},
         {43, 8},
         {36, 24},
         {55, 24},
         true,
         {49, 27},
         {47, 27},
         {49, 23},
         {42, 23},
         {46, 23},
         {50, 1},
         {0, 17, 28, 34}},
        {2,
         {5, 25},
         {-1, -1},
         {5, 14},
         {24, 22},
         {24, 6},
         false,
         {},
         {20, 18},
         {22, 12},
         {23, 15},
         {23, 12},
         {15, 1},
         {10, 30, 40, 44}},
        {3,
         {38, 18},
         {-1, -1},
         {38, 26},
         {22, 22},
         {22, 39},
         false,
         {},
         {18, 31},
         {22, 33},
         {21, 27},
         {21, 29},
         {10, 30},
         {5, 1, 40, 14}},
    };
    return v;
}

TEST_F(SignalPixels, MainSignalMastInStateColourWithFootWhenLongEnough) {
    struct Case {
        int status;
        TColor colour;
    };
    const std::vector<Case> cases = {{0, FarbeGelb}, {1, FarbeRot},  {2, FarbeGruen},
                                     {4, FarbeBlau}, {8, FarbeText}, {9, FarbeText}};
    for (const MainProbes& p : Variants()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "PosGl " << p.posGl << " Status " << c.status);
            TSignal s;
            Place(s, 0, p.posGl);
            s.Status = c.status;
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_EQ(PixelAt(img, p.mast.x, p.mast.y), c.colour);
            if (p.foot.x >= 0) {
                EXPECT_EQ(PixelAt(img, p.foot.x, p.foot.y), c.colour);
            }
        }
        if (p.foot.x >= 0) {
            // Length 1: no foot.
            TSignal s;
            Place(s, 0, p.posGl, 1);
            s.SetBounds(0, 0, 65, 34);
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_EQ(PixelAt(img, p.foot.x, p.foot.y), kEmpty) << p.posGl;
        }
    }
}

// Head, lamp and stop bar by aspect, type and the substitute signals.
TEST_F(SignalPixels, MainSignalAspects) {
    struct Case {
        int typ, wert, zs1, zs7;
        TColor head, lamp, stopBar; // stopBar kEmpty: not drawn
    };
    const TColor R = FarbeRot;
    const TColor G = FarbeGruen;
    const TColor T = FarbeText;
    const std::vector<Case> cases = {
        {0, 0, 0, 0, R, R, R},      {0, 1, 0, 0, G, G, kEmpty},  {0, 2, 0, 0, G, T, kEmpty},
        {0, 3, 0, 0, R, R, T},      {1, 0, 0, 0, R, R, kEmpty},  {1, 3, 0, 0, R, R, kEmpty},
        {2, 2, 0, 0, G, T, kEmpty}, {0, 0, 2, 0, R, R, kEmpty},  {0, 0, 0, 2, R, R, kEmpty},
        {0, 0, 1, 1, R, R, R},      {12, 1, 0, 0, G, G, kEmpty}, {-3, 0, 0, 0, R, R, kEmpty},
    };
    for (const MainProbes& p : Variants()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "PosGl " << p.posGl << " Typ " << c.typ << " Wert "
                                            << c.wert << " Zs1M " << c.zs1 << " Zs7M " << c.zs7);
            TSignal s;
            Place(s, c.typ, p.posGl);
            // Other type values draw as main signals; here in the main signal's box.
            const SignalBounds box = SignalDetailBounds(0, p.posGl, 0, 0, 30);
            s.SetBounds(0, 0, box.Width, box.Height);
            s.Wert = c.wert;
            s.Zs1M = c.zs1;
            s.Zs7M = c.zs7;
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_EQ(PixelAt(img, p.head.x, p.head.y), c.head);
            EXPECT_EQ(PixelAt(img, p.lamp.x, p.lamp.y), c.lamp);
            if (p.hasStopBar) {
                EXPECT_EQ(PixelAt(img, p.stopBar.x, p.stopBar.y), c.stopBar);
            }
            const bool marks = c.zs1 == 2 || c.zs7 == 2;
            if (!marks && (c.stopBar == kEmpty || !p.hasStopBar)) {
                // One arm in the head colour, no second arm.
                EXPECT_EQ(PixelAt(img, p.headOnly.x, p.headOnly.y), c.head);
                EXPECT_EQ(PixelAt(img, p.armOnly.x, p.armOnly.y), kEmpty);
            }
            if (c.zs1 == 2) {
                EXPECT_EQ(PixelAt(img, p.zs1.x, p.zs1.y), T);
            } else if (c.zs7 == 2) {
                EXPECT_EQ(PixelAt(img, p.zs7.x, p.zs7.y), FarbeGelb);
            } else {
                EXPECT_EQ(PixelAt(img, p.zs1.x, p.zs1.y), c.head);
            }
        }
    }
}

TEST_F(SignalPixels, SecondArmByFarbeAndDistantAspect) {
    struct Case {
        int typ, farbe, wertV;
        bool armIn1To3, armIn0;
        TColor arm;
    };
    const std::vector<Case> cases = {
        {1, 1, 0, true, true, FarbeGelb},   {1, 1, 1, true, true, FarbeGruen},
        {3, 1, 2, true, true, FarbeGruen},  {1, 2, 0, false, true, FarbeGelb},
        {2, 2, 1, false, true, FarbeGruen}, {0, 1, 0, false, false, 0},
        {1, 0, 0, false, false, 0},
    };
    for (const MainProbes& p : Variants()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "PosGl " << p.posGl << " Typ " << c.typ << " Farbe "
                                            << c.farbe << " WertV " << c.wertV);
            TSignal s;
            Place(s, c.typ, p.posGl);
            s.Wert = 1;
            s.Farbe = c.farbe;
            s.WertV = c.wertV;
            const QImage img = RenderSymbol(s, kEmpty);
            const bool arm = p.posGl == 0 ? c.armIn0 : c.armIn1To3;
            EXPECT_EQ(PixelAt(img, p.armOnly.x, p.armOnly.y), arm ? c.arm : kEmpty);
            EXPECT_EQ(PixelAt(img, p.headOnly.x, p.headOnly.y), arm ? kEmpty : FarbeGruen);
            // The lamp is green after the arm, whatever colour the arm had.
            EXPECT_EQ(PixelAt(img, p.lamp.x, p.lamp.y), FarbeGruen);
        }
    }
}

TEST_F(SignalPixels, RouteMonitoringLampWhileBlinkphaseSet) {
    for (const MainProbes& p : Variants()) {
        for (std::uint8_t phase : {0, 1}) {
            TSignal s;
            Place(s, 0, p.posGl);
            s.Status = 4;
            s.Blinkphase = phase;
            const QImage img = RenderSymbol(s, kEmpty);
            // The lamp lies on the mast (blue here) and shows green only while the phase is set.
            EXPECT_EQ(PixelAt(img, p.monitor.x, p.monitor.y), phase != 0 ? FarbeGruen : FarbeBlau)
                << p.posGl;
        }
    }
}

TEST_F(SignalPixels, NameColoursByLockAndSb) {
    struct Case {
        int autoState;
        std::uint8_t spM;
        TColor font, box;
    };
    const std::vector<Case> cases = {
        {0, 0, FarbeRot, FarbeHintergrund}, {2, 0, FarbeGruen, FarbeHintergrund},
        {1, 0, FarbeRot, FarbeHintergrund}, {0, 1, FarbeText, FarbeRot},
        {2, 1, FarbeText, FarbeRot},
    };
    for (const MainProbes& p : Variants()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "PosGl " << p.posGl << " Auto " << c.autoState
                                            << " SpM " << int(c.spM));
            TSignal s;
            Place(s, 0, p.posGl);
            s.Bezeichnung = "W";
            s.Auto = c.autoState;
            s.SpM = c.spM;
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_GT(CountColour(img, p.nameBox, c.font), 3);
            EXPECT_GT(CountColour(img, p.nameBox, c.box), 10);
        }
    }
}

TEST_F(SignalPixels, FrameOfAChosenMainSignal) {
    struct Case {
        std::uint8_t markiert, fstArt, fstStrich;
        TColor colour;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, kEmpty}, {1, 0, 0, FarbeGruen}, {1, 1, 0, FarbeBlau}, {1, 0, 1, FarbeBlau}};
    for (const MainProbes& p : Variants()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "PosGl " << p.posGl << " Markiert " << int(c.markiert));
            FstArt = c.fstArt;
            FstStrich = c.fstStrich;
            TSignal s;
            Place(s, 0, p.posGl);
            s.Markiert = c.markiert;
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_EQ(PixelAt(img, p.frame.x, p.frame.y), c.colour);
        }
    }
}

TEST_F(SignalPixels, OperatingAreaFillOfEditMode) {
    ShowSignal = true;
    TSignal s;
    Place(s, 0, 0);
    const QImage img = RenderSymbol(s, kEmpty);
    EXPECT_EQ(PixelAt(img, 2, 30), clTeal);
    TSignalB b;
    Place(b, 1, 0);
    const QImage ib = RenderSymbol(b, kEmpty);
    EXPECT_EQ(PixelAt(ib, 18, 17), clTeal);
}

// Types 4 and 5: the two-part bar, first part (mast side) and second part (far side).
TEST_F(SignalPixels, BarTypes) {
    struct Case {
        int typ, wert;
        TColor first, second;
    };
    const std::vector<Case> cases = {
        {4, 0, FarbeGruen, FarbeRot}, {4, 1, FarbeGruen, FarbeRot}, {4, 3, FarbeRot, FarbeText},
        {5, 0, FarbeRot, FarbeRot},   {5, 3, FarbeRot, FarbeText},
    };
    for (int posGl : {1, 0, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "Typ " << c.typ << " Wert " << c.wert << " PosGl " << posGl);
            TSignal s;
            Place(s, c.typ, posGl);
            s.Status = 2;
            s.Wert = c.wert;
            s.Markiert = 1;
            const QImage img = RenderSymbol(s, kEmpty);
            if (posGl == 1) {
                EXPECT_EQ(PixelAt(img, 35, 10), c.first);
                EXPECT_EQ(PixelAt(img, 40, 7), c.first);
                EXPECT_EQ(PixelAt(img, 24, 10), c.second);
                EXPECT_EQ(PixelAt(img, 29, 10), c.second);
                EXPECT_EQ(PixelAt(img, 30, 1), FarbeGruen); // frame (20,1)-(43,33)
                EXPECT_GT(CountColour(img, Rect(44, 3, 60, 20), FarbeRot), 3); // name
            } else {
                EXPECT_EQ(PixelAt(img, 46, 24), c.first);
                EXPECT_EQ(PixelAt(img, 41, 27), c.first);
                EXPECT_EQ(PixelAt(img, 52, 24), c.second);
                EXPECT_EQ(PixelAt(img, 56, 24), c.second);
                EXPECT_EQ(PixelAt(img, 50, 1), FarbeGruen); // frame (38,1)-(60,33)
                EXPECT_GT(CountColour(img, Rect(20, 17, 38, 34), FarbeRot), 3);
            }
            // No mast in the state colour.
            EXPECT_EQ(PixelAt(img, posGl == 1 ? 15 : 35, posGl == 1 ? 26 : 8), kEmpty);
        }
    }
}

// Types 6 and 7: the green direction triangle; the frame belongs to the entry state.
TEST_F(SignalPixels, TriangleTypes) {
    struct Case {
        int typ;
        int fstEingabe;
        std::uint8_t fstArt;
        TColor frame;
    };
    const std::vector<Case> cases = {
        {6, 0, 0, kEmpty}, {6, 1, 0, FarbeGruen}, {6, 1, 1, FarbeGruen}, {6, 2, 0, kEmpty},
        {7, 1, 0, kEmpty}, {7, 2, 0, FarbeGruen}, {7, 2, 1, FarbeBlau},
    };
    for (int posGl : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " PosGl " << posGl
                                            << " FstEingabe " << c.fstEingabe);
            FstEingabe = static_cast<std::int16_t>(c.fstEingabe);
            FstArt = c.fstArt;
            TSignal s;
            Place(s, c.typ, posGl);
            s.Markiert = 1;
            s.Farbe = 0;
            const QImage img = RenderSymbol(s, kEmpty);
            if (posGl == 0) {
                EXPECT_EQ(PixelAt(img, 55, 25), FarbeGruen); // triangle (50,18)(50,31)(62,25)
                EXPECT_EQ(PixelAt(img, 10, 9), kEmpty);
                EXPECT_EQ(PixelAt(img, 58, 33), c.frame); // frame (48,1)-(63,33)
            } else {
                EXPECT_EQ(PixelAt(img, 11, 9), FarbeGruen); // triangle (2,9)(14,2)(14,15)
                EXPECT_EQ(PixelAt(img, 55, 25), kEmpty);
                EXPECT_EQ(PixelAt(img, 8, 33), c.frame); // frame (1,1)-(17,33)
            }
        }
    }
    ResetSymbolPanelState();
}

TEST_F(SignalPixels, TriangleAndGroupNameOnlyWithFarbe) {
    struct Case {
        int farbe;
        TColor font; // kEmpty: no name
    };
    const std::vector<Case> cases = {
        {0, kEmpty}, {1, FarbeRot}, {2, FarbeGelb}, {3, FarbeText}, {-1, kEmpty}};
    for (int typ : {6, 8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "Typ " << typ << " Farbe " << c.farbe);
            TSignal s;
            Place(s, typ, 1);
            s.Bezeichnung = "WWW";
            s.Farbe = c.farbe;
            const QImage img = RenderSymbol(s, kEmpty);
            const TRect nameArea = Rect(16, 1, 48, 18);
            if (c.font == kEmpty) {
                EXPECT_EQ(CountColour(img, nameArea, FarbeHintergrund), 0);
            } else {
                EXPECT_GT(CountColour(img, nameArea, c.font), 3);
                EXPECT_GT(CountColour(img, nameArea, FarbeHintergrund), 10);
            }
        }
    }
}

// Type 8: which triangles show by placement, and which end carries the blue frame.
TEST_F(SignalPixels, GroupSignalTrianglesAndFrames) {
    // Frames: 'N' left end, 'F' right end, 'W' whole, '-' none; by PosGl 0..7 and 9.
    const std::vector<int> placements{0, 1, 2, 3, 4, 5, 6, 7, 9};
    const std::string frameChosen = "FN--NFFNW"; // FstEingabe 2
    const std::string frameOther = "--FNFNFNW";
    const std::string right = "101011101"; // right triangle shown
    const std::string left = "010111011";
    const int L = 30;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        for (int entry : {0, 1, 2}) {
            const int posGl = placements[i];
            SCOPED_TRACE(testing::Message() << "PosGl " << posGl << " FstEingabe " << entry);
            FstEingabe = static_cast<std::int16_t>(entry);
            TSignal s;
            Place(s, 8, posGl, L);
            s.Markiert = 1;
            s.Status = 1;
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_EQ(PixelAt(img, L + 24, 9), right[i] == '1' ? FarbeBlau : kEmpty);
            EXPECT_EQ(PixelAt(img, 10, 9), left[i] == '1' ? FarbeBlau : kEmpty);
            const char frame = entry == 2 ? frameChosen[i] : frameOther[i];
            // Probes: bottom edge near the left end, bottom edge near the right end, and the
            // bottom edge in the middle (only the whole frame crosses it).
            const int bottom = s.Height() - 1;
            EXPECT_EQ(PixelAt(img, 8, bottom), frame == 'N' || frame == 'W' ? FarbeBlau : kEmpty);
            EXPECT_EQ(PixelAt(img, L + 25, bottom),
                      frame == 'F' || frame == 'W' ? FarbeBlau : kEmpty);
            EXPECT_EQ(PixelAt(img, 30, bottom), frame == 'W' ? FarbeBlau : kEmpty);
        }
    }
    ResetSymbolPanelState();
}

TEST_F(SignalPixels, DistantMarkType9) {
    struct Probe {
        int posGl;
        TPoint bar, plate, arm;
    };
    const std::vector<Probe> probes = {
        {1, {12, 5}, {19, 2}, {5, 4}},
        {2, {5, 12}, {5, 19}, {5, 4}},
        {3, {5, 8}, {5, 1}, {5, 13}},
        {0, {8, 5}, {2, 8}, {14, 4}},
    };
    for (const Probe& p : probes) {
        for (int wertV : {0, 1, -1}) {
            SCOPED_TRACE(testing::Message() << "PosGl " << p.posGl << " WertV " << wertV);
            TSignal s;
            Place(s, 9, p.posGl);
            s.WertV = wertV;
            s.Markiert = 1; // no frame
            s.Bezeichnung = "ABC";
            const TColor c = wertV > 0 ? FarbeGruen : FarbeGelb;
            const QImage img = RenderSymbol(s, kEmpty);
            EXPECT_EQ(PixelAt(img, p.bar.x, p.bar.y), c);
            EXPECT_EQ(PixelAt(img, p.plate.x, p.plate.y), c);
            EXPECT_EQ(PixelAt(img, p.arm.x, p.arm.y), c);
            const TRect all = Rect(0, 0, img.width(), img.height());
            EXPECT_EQ(CountColour(img, all, FarbeRot) + CountColour(img, all, FarbeBlau) +
                          CountColour(img, all, FarbeText) +
                          CountColour(img, all, FarbeHintergrund),
                      0);
        }
    }
}

TEST_F(SignalPixels, PaintSetsTheInfoCaption) {
    TSignal s;
    s.Bereich = "12";
    s.Bezeichnung = "C";
    RenderSymbol(s, kEmpty);
    EXPECT_EQ(s.miInfo->Caption, "12C");
    TSignalB b;
    Place(b, 9, 0);
    b.Bereich = "30";
    b.Bezeichnung = "X";
    RenderSymbol(b, kEmpty, 20, 20);
    EXPECT_EQ(b.miInfo->Caption, "30X");
}

// ---------------------------------------------------------------------------------------
// Overview

TEST_F(SignalPixels, OverviewTriangleTypes) {
    struct Case {
        int typ, posGl, wert;
        TColor colour;
        TPoint inside;  // inside the filled triangle
        TPoint outside; // background
    };
    const TPoint left{9, 9};
    const TPoint right{6, 9};
    const std::vector<Case> cases = {
        {1, 1, 0, FarbeRot, left, {3, 4}},    {1, 0, 1, FarbeGruen, right, {12, 4}},
        {1, 2, 2, FarbeRot, right, {12, 4}},  {2, 1, 1, FarbeGruen, left, {3, 4}},
        {2, 2, 0, FarbeRot, {7, 12}, {2, 5}}, {3, 3, 1, FarbeGruen, {7, 6}, {2, 13}},
        {3, 0, 0, FarbeRot, right, {12, 4}},  {6, 1, 1, FarbeBlau, left, {3, 4}},
        {7, 0, 0, FarbeBlau, right, {12, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Typ " << c.typ << " PosGl " << c.posGl << " Wert " << c.wert);
        TSignalB b;
        Place(b, c.typ, c.posGl);
        b.Wert = c.wert;
        const QImage img = RenderSymbol(b, kEmpty);
        EXPECT_EQ(PixelAt(img, c.inside.x, c.inside.y), c.colour);
        EXPECT_EQ(PixelAt(img, c.outside.x, c.outside.y), kEmpty);

        // SB on: only the outline (types 1 to 3).
        b.Auto = 2;
        const QImage open = RenderSymbol(b, kEmpty);
        if (c.typ <= 3) {
            EXPECT_EQ(PixelAt(open, c.inside.x, c.inside.y), kEmpty);
            EXPECT_GT(CountColour(open, Rect(0, 0, 17, 19), c.colour), 15);
        } else {
            EXPECT_EQ(PixelAt(open, c.inside.x, c.inside.y), c.colour);
        }
    }
}

TEST_F(SignalPixels, OverviewBarTypes) {
    struct Case {
        int typ, wert;
        std::uint8_t lsEin;
        TColor colour; // kEmpty: not drawn
    };
    const std::vector<Case> cases = {
        {4, 0, 0, FarbeRot},  {4, 3, 0, FarbeText}, {5, 0, 0, kEmpty},
        {5, 3, 0, FarbeText}, {5, 1, 1, FarbeRot},  {5, 3, 1, FarbeText},
    };
    for (int posGl : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " Wert " << c.wert << " LSEin "
                                            << int(c.lsEin) << " PosGl " << posGl);
            LSEin = c.lsEin;
            TSignalB b;
            Place(b, c.typ, posGl);
            b.Wert = c.wert;
            b.Markiert = 1;
            const QImage img = RenderSymbol(b, kEmpty);
            EXPECT_EQ(PixelAt(img, posGl == 1 ? 10 : 6, 9), c.colour);
            // Frame: type 4 (1,1)-(20,18) in the frame colour, type 5 (1,1)-(16,18) in blue.
            const TColor frame = c.colour == kEmpty ? kEmpty : c.typ == 5 ? FarbeBlau : FarbeGruen;
            EXPECT_EQ(PixelAt(img, 10, 18), frame);
            EXPECT_EQ(PixelAt(img, c.typ == 4 ? 20 : 16, 10), frame);
        }
    }
    ResetSymbolPanelState();
}

TEST_F(SignalPixels, OverviewMainSignalForms) {
    struct Case {
        int wert, autoState, zs1;
        TColor triangle, bar; // tip of the triangle, bar behind it (kEmpty: open or none)
    };
    const TColor R = FarbeRot;
    const TColor G = FarbeGruen;
    const std::vector<Case> cases = {
        {1, 0, 0, G, G},           {1, 2, 0, kEmpty, G},    {2, 0, 0, R, kEmpty},
        {2, 2, 0, kEmpty, kEmpty}, {3, 0, 0, R, FarbeText}, {0, 0, 0, R, R},
        {0, 0, 1, R, kEmpty},      {0, 2, 0, kEmpty, R},
    };
    for (int posGl : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "PosGl " << posGl << " Wert " << c.wert << " Auto "
                                            << c.autoState << " Zs1M " << c.zs1);
            TSignalB b;
            Place(b, 0, posGl);
            b.Wert = c.wert;
            b.Auto = c.autoState;
            b.Zs1M = c.zs1;
            const QImage img = RenderSymbol(b, kEmpty);
            const TPoint tri = posGl == 1 ? TPoint{8, 9} : TPoint{12, 9};
            const TPoint bar = posGl == 1 ? TPoint{16, 9} : TPoint{4, 9};
            EXPECT_EQ(PixelAt(img, tri.x, tri.y), c.triangle);
            EXPECT_EQ(PixelAt(img, bar.x, bar.y), c.bar);
        }
    }
}

TEST_F(SignalPixels, OverviewGroupSignalOnlyWithLightSignalOperation) {
    const std::vector<int> placements{0, 1, 2, 3, 4, 5, 6, 7, 9};
    const std::string frameChosen = "NN--NFFNW"; // FstEingabe 2
    const std::string frameOther = "--FFFNFNW";
    const std::string far = "000011001"; // second, moved triangle
    const int L = 25;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        for (int entry : {1, 2}) {
            const int posGl = placements[i];
            SCOPED_TRACE(testing::Message() << "PosGl " << posGl << " FstEingabe " << entry);
            FstEingabe = static_cast<std::int16_t>(entry);
            TSignalB b;
            Place(b, 8, posGl, L);
            b.SetBounds(0, 0, L + 17, 19);
            b.Markiert = 1;
            LSEin = 0;
            const QImage hidden = RenderSymbol(b, kEmpty);
            EXPECT_EQ(CountColour(hidden, Rect(0, 0, L + 17, 19), kEmpty), (L + 17) * 19);
            LSEin = 1;
            const QImage img = RenderSymbol(b, kEmpty);
            EXPECT_EQ(PixelAt(img, 7, 9), FarbeBlau);
            EXPECT_EQ(PixelAt(img, L + 6, 9), far[i] == '1' ? FarbeBlau : kEmpty);
            const char frame = entry == 2 ? frameChosen[i] : frameOther[i];
            EXPECT_EQ(PixelAt(img, 8, 18), frame == 'N' || frame == 'W' ? FarbeBlau : kEmpty);
            EXPECT_EQ(PixelAt(img, L + 8, 18), frame == 'F' || frame == 'W' ? FarbeBlau : kEmpty);
        }
    }
    ResetSymbolPanelState();
}

TEST_F(SignalPixels, OverviewFrameColour) {
    for (std::uint8_t art : {0, 1}) {
        FstArt = art;
        TSignalB b;
        Place(b, 0, 0);
        b.Markiert = 1;
        const QImage img = RenderSymbol(b, kEmpty);
        EXPECT_EQ(PixelAt(img, 10, 18), art != 0 ? FarbeBlau : FarbeGruen);
        EXPECT_EQ(PixelAt(img, 20, 10), art != 0 ? FarbeBlau : FarbeGruen);
    }
    ResetSymbolPanelState();
}

} // namespace
} // namespace varex
