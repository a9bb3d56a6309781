// Single-track line, separation-point and grid symbols: placement, menus and drawing order.
#include "data/layoutdefaults.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "symbols/framework.h"
#include "symbols/raster.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::RecordingCanvas;

// The layout tables, symbol arrays, colours and the Kf flags are globals that outlive a test, so
// each test starts from an emptied layout and reset colours and panel state. Otherwise a record or
// symbol left by one test would change the result of the next.
class SymbolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearLayoutData();
        FreeAllSymbols();
        SetDefaultColours();
        ResetSymbolPanelState();
        // Menu clicks write into this in-memory command line, so a test can read back the text,
        // prompt and button states.
        SetCommandLine(&line);
    }
    void TearDown() override {
        // The line is a member of the fixture and dies with it, so it is unregistered first and no
        // stale pointer remains.
        SetCommandLine(nullptr);
        FreeAllSymbols();
        ClearLayoutData();
    }
    MemoryCommandLine line;
};

// ---- TStrecke, TStreckeB

TEST_F(SymbolTest, StreckeDefaults) {
    TStrecke d;
    TStreckeB o;
    // Both symbols start 18 wide and 16 high, before any record has placed them.
    EXPECT_EQ(d.BoundsRect(), Rect(50, 41, 68, 57));
    EXPECT_EQ(o.BoundsRect(), Rect(50, 41, 68, 57));
    EXPECT_EQ(d.Bereich, "30");
    EXPECT_EQ(d.Bezeichnung, "1");
    EXPECT_EQ(d.VoRu, 0);
    EXPECT_EQ(d.Invert, 0);
    EXPECT_EQ(d.PopupMenu, &d.Menu);
    EXPECT_EQ(o.PopupMenu, nullptr);
}

TEST_F(SymbolTest, DirectionAndColourRule) {
    struct Case {
        int voRu;
        int invert;
        bool left;
        TColor colour;
    };
    // An odd VoRu points left and Invert flips that, so 3 with Invert 1 points right. The colour
    // ignores Invert: 0 and 1 are yellow, 2 and 3 are red.
    const std::vector<Case> cases = {
        {0, 0, false, clYellow}, {1, 0, true, clYellow}, {0, 1, true, clYellow},
        {1, 1, false, clYellow}, {3, 0, true, clRed},    {3, 1, false, clRed},
        {2, 0, false, clRed},    {2, 1, true, clRed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StreckePointsLeft(c.voRu, static_cast<std::uint8_t>(c.invert)), c.left)
            << c.voRu << "/" << c.invert;
        EXPECT_EQ(StreckeColour(c.voRu), c.colour) << c.voRu;
    }
}

TEST_F(SymbolTest, ArToStreckeFillsBothSymbolsOfTheSlot) {
    TvarexStrecke& r = StreckenTab[3];
    r.Index = 2;
    r.PosX = 120;
    r.PosY = 80;
    r.PosXB = 30;
    r.PosYB = 12;
    r.VoRu = 3;
    r.Invert = 1;
    r.Bereich = "40";
    r.Bez = "S\xDC"; // Windows-1252 "SÜ"
    SymStrecken.SetLength(2);
    SymStreckenB.SetLength(2);
    TStrecke& d = SymStrecken.Emplace(1);
    TStreckeB& o = SymStreckenB.Emplace(1);
    // Taking the marks first clears them, so the marks checked at the end can only come from
    // ArToStrecke.
    d.TakeRefreshMark();
    o.TakeRefreshMark();

    ArToStrecke(3);

    EXPECT_EQ(d.PosX, 120);
    EXPECT_EQ(d.PosY, 80);
    // Left is PosX and top is PosY - 9, here 80 - 9 = 71. The overview symbol follows the same
    // rule with its own position: 12 - 9 = 3.
    EXPECT_EQ(d.BoundsRect(), Rect(120, 71, 138, 87)); // size stays 18 by 16
    EXPECT_EQ(d.VoRu, 3);
    EXPECT_EQ(d.Invert, 1);
    EXPECT_EQ(d.Bereich, "40");
    // The record holds Windows-1252 bytes while the symbol holds the converted text, so the two
    // strings differ byte for byte.
    EXPECT_EQ(d.Bezeichnung, "SÜ");
    EXPECT_EQ(o.PosX, 30);
    EXPECT_EQ(o.PosY, 12);
    EXPECT_EQ(o.BoundsRect(), Rect(30, 3, 48, 19));
    EXPECT_EQ(o.VoRu, 3);
    EXPECT_EQ(o.Invert, 1);
    EXPECT_TRUE(d.RefreshMarked());
    EXPECT_TRUE(o.RefreshMarked());
    TakeRefreshWake();
}

// A line needs both of its symbols, and everything is checked before the first write. A failed
// call therefore never leaves one symbol moved and the other not.
TEST_F(SymbolTest, ArToStreckeRangeErrorsWriteNothing) {
    EXPECT_THROW(ArToStrecke(0), RangeError);
    EXPECT_THROW(ArToStrecke(17), RangeError);
    // Index 0: the line has no symbols.
    SymStrecken.SetLength(1);
    SymStreckenB.SetLength(1);
    TStrecke& d = SymStrecken.Emplace(0);
    StreckenTab[1].Index = 0;
    // A position unlike the default, so that a partial write would show in the checks below.
    StreckenTab[1].PosX = 300;
    EXPECT_THROW(ArToStrecke(1), RangeError);
    // Index beyond the arrays.
    StreckenTab[1].Index = 2;
    EXPECT_THROW(ArToStrecke(1), RangeError);
    // Detail symbol there, overview missing: the detail symbol stays as it was.
    StreckenTab[1].Index = 1;
    EXPECT_THROW(ArToStrecke(1), RangeError);
    // PosX is still 0 although the symbol stands at 50: the field and the actual bounds start out
    // independent and agree only after placement.
    EXPECT_EQ(d.PosX, 0);
    EXPECT_EQ(d.Left(), 50);
    TakeRefreshWake();
}

TEST_F(SymbolTest, StreckeMenuItemsAndCaptions) {
    TStrecke d;
    d.Bezeichnung = "7";
    const TMenuItem& items = d.Menu.Items;
    ASSERT_EQ(items.Count(), 5);
    EXPECT_TRUE(items[1].IsLine());
    EXPECT_EQ(items[2].Caption, "EA");
    EXPECT_EQ(items[3].Caption, "EH");
    EXPECT_EQ(items[4].Caption, "EL");
    EXPECT_FALSE(items[3].Enabled);
    EXPECT_FALSE(static_cast<bool>(items[3].OnClick));
    // The info caption stays empty until the first paint, because Paint is what fills it.
    EXPECT_EQ(items[0].Caption, "");
    RecordingCanvas canvas(d.CanvasState());
    d.Paint(canvas);
    EXPECT_EQ(items[0].Caption, "7"); // the info item shows the designation after a paint
}

// The appended text is the command word, a comma and Bezeichnung; Bereich is left out, unlike for
// turnouts. Nothing separates two commands in a row, hence "EL,1EA,2".
TEST_F(SymbolTest, StreckeCommandItemsAppendWithTheNameAlone) {
    TStrecke one;
    one.Bereich = "30";
    one.Bezeichnung = "1";
    TStrecke two;
    two.Bezeichnung = "2";
    line.text = "";
    one.mnuEA->Click();
    EXPECT_EQ(line.text, "EA,1");
    EXPECT_EQ(line.prompt, "\"Verarbeiten\" BEDIENEN");
    EXPECT_TRUE(line.verarbEnabled);
    EXPECT_TRUE(line.cancelEnabled);
    // EA leaves both Kf flags at 0. EL raises them further down, and the EA chosen after it does
    // not lower them again.
    EXPECT_EQ(KfRequired, 0);
    EXPECT_EQ(KfCounting, 0);
    one.mnuEH->Click(); // greyed: nothing
    EXPECT_EQ(line.text, "EA,1");

    line.text = "";
    one.mnuEL->Click();
    two.mnuEA->Click();
    EXPECT_EQ(line.text, "EL,1EA,2");
    EXPECT_EQ(KfRequired, 1);
    EXPECT_EQ(KfCounting, 1);
}

TEST_F(SymbolTest, StreckeInfoItemClearsTheInfoLine) {
    TStrecke d;
    line.info = "Block 30B1";
    line.infoCounter = 5;
    d.mnuInfo->Click();
    EXPECT_EQ(line.info, "");
    // Only the text is cleared; the running counter keeps its value.
    EXPECT_EQ(line.infoCounter, 5);
}

TEST_F(SymbolTest, StreckeDrawingSequence) {
    TStrecke d;
    d.VoRu = 2;
    RecordingCanvas canvas(d.CanvasState());
    d.Paint(canvas);
    // Colours are recorded as blue, green, red, so 0000FF is red and 00FFFF yellow. The background
    // square is 18 high although the symbol is only 16.
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{
                              "Rectangle(0,0,18,18) pen=000000/1 brush=000000",
                              "Polygon(2,2 2,15 14,9) pen=0000FF/1 brush=0000FF",
                          }));
    d.Invert = 1;
    d.VoRu = 0;
    canvas.ClearOps();
    d.Paint(canvas);
    // Entry 0 is the background square. VoRu 0 with Invert 1 turns the arrow round, so its tip is
    // now at x = 2 instead of 14.
    EXPECT_EQ(canvas.ops[1], "Polygon(2,9 14,2 14,15) pen=00FFFF/1 brush=00FFFF");
}

// Both canvases are built on the symbol's own canvas state, which keeps the pen between paints.
// The arrow sets width 2 and the background sets only colours, so the first square is drawn with
// width 1 and later ones with 2.
TEST_F(SymbolTest, OverviewPenWidthStaysForTheNextPaint) {
    TStreckeB o;
    o.VoRu = 3; // red, pointing left
    {
        RecordingCanvas canvas(o.CanvasState());
        o.Paint(canvas);
        EXPECT_EQ(canvas.ops, (std::vector<std::string>{
                                  "Rectangle(0,0,18,18) pen=000000/1 brush=000000",
                                  "Line(2,9-14,3) pen=0000FF/2",
                                  "Line(2,8-14,14) pen=0000FF/2",
                              }));
    }
    o.VoRu = 0; // yellow, pointing right
    RecordingCanvas canvas(o.CanvasState());
    o.Paint(canvas);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{
                              // the background square now has the wide pen of the last paint
                              "Rectangle(0,0,18,18) pen=000000/2 brush=000000",
                              "Line(2,3-14,9) pen=00FFFF/2",
                              "Line(2,14-14,8) pen=00FFFF/2",
                          }));
}

// ---- TTrenn

TEST_F(SymbolTest, TrennDefaults) {
    TTrenn t;
    EXPECT_EQ(t.PosX, 10);
    EXPECT_EQ(t.PosY, 10);
    EXPECT_EQ(t.Typ, 0);
    EXPECT_EQ(t.Status, 0);
    // The mark has no size until ArToTrenn gives it bounds.
    EXPECT_EQ(t.Width(), 0);
    EXPECT_EQ(t.Height(), 0);
    EXPECT_EQ(t.PopupMenu, nullptr);
}

TEST_F(SymbolTest, ArToTrennCentresTheMarkOnTheRecordsPosition) {
    TvarexTrenn& r = TrennTab[4];
    r.PosX = 100;
    r.PosY = 50;
    r.Status = 2;
    // The separation point's number is itself the array index here; there is no Index field and no
    // shift by one as for lines.
    TTrenn& t = SymTrenn.Emplace(4);
    ArToTrenn(4);
    // The mark is 14 by 14 and centred on the record: 100 - 7 = 93 and 50 - 7 = 43.
    EXPECT_EQ(t.BoundsRect(), Rect(93, 43, 107, 57));
    EXPECT_EQ(t.Status, 2);
    EXPECT_EQ(t.PosX, 10); // the symbol's own fields are not touched
    TakeRefreshWake();
}

// Numbers 1 to 30 are valid, and a point without a symbol is passed over silently. ArToStrecke
// differs here: it throws when a symbol is absent.
TEST_F(SymbolTest, TrennWithoutSymbolIsSkippedOutsideTheRangeIsAnError) {
    TrennTab[30].Status = 1;
    EXPECT_NO_THROW(ArToTrenn(30));
    EXPECT_NO_THROW(SetTrennSymbolStatus(30, 2));
    EXPECT_THROW(ArToTrenn(0), RangeError);
    EXPECT_THROW(ArToTrenn(31), RangeError);
    EXPECT_THROW(SetTrennSymbolStatus(31, 1), RangeError);
    TTrenn& t = SymTrenn.Emplace(2);
    SetTrennSymbolStatus(2, 1);
    EXPECT_EQ(t.Status, 1);
    TakeRefreshWake();
}

TEST_F(SymbolTest, TrennDrawingSequence) {
    TTrenn t;
    t.Status = 1;
    RecordingCanvas canvas(t.CanvasState());
    canvas.Pen.Width = 3; // left from elsewhere: the mark sets width 1 itself
    t.Paint(canvas);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{
                              "Rectangle(0,3,13,11) pen=000000/1 brush=FFFFFF",
                              "Polygon(0,1 14,13 14,1 0,13) pen=000000/1 brush=00FFFF",
                          }));
}

// ---- grids

std::vector<std::string> LinesOf(const std::vector<std::string>& ops, const std::string& pen) {
    std::vector<std::string> out;
    for (const std::string& op : ops) {
        if (op.find("pen=" + pen) != std::string::npos) {
            out.push_back(op);
        }
    }
    return out;
}

TEST_F(SymbolTest, DetailGridLines) {
    TRaster r;
    EXPECT_EQ(r.BoundsRect(), Rect(0, 0, 1800, 900));
    RecordingCanvas canvas(r.CanvasState());
    r.Paint(canvas);
    const auto fine = LinesOf(canvas.ops, "202020/1");
    const auto coarse = LinesOf(canvas.ops, "505050/1");
    // Fine lines are 10 apart and skip the borders: 900 / 10 - 1 = 89 horizontal, then 1800 / 10 -
    // 1 = 179 vertical. Coarse lines are 40 apart, the last at 22 * 40 = 880 and 44 * 40 = 1760.
    ASSERT_EQ(fine.size(), 89u + 179u);
    ASSERT_EQ(coarse.size(), 22u + 44u);
    EXPECT_EQ(fine.front(), "Line(0,10-1800,10) pen=202020/1");
    EXPECT_EQ(fine[88], "Line(0,890-1800,890) pen=202020/1");
    EXPECT_EQ(fine[89], "Line(10,0-10,900) pen=202020/1");
    EXPECT_EQ(fine.back(), "Line(1790,0-1790,900) pen=202020/1");
    EXPECT_EQ(coarse[21], "Line(0,880-1800,880) pen=505050/1");
    EXPECT_EQ(coarse.back(), "Line(1760,0-1760,900) pen=505050/1");
    EXPECT_EQ(canvas.ops.size(), fine.size() + coarse.size()); // lines only
    EXPECT_EQ(canvas.Brush.Color, clBlack);
}

TEST_F(SymbolTest, OverviewGridLines) {
    TRasterB r;
    EXPECT_EQ(r.PopupMenu, nullptr);
    RecordingCanvas canvas(r.CanvasState());
    r.Paint(canvas);
    const auto fine = LinesOf(canvas.ops, "202020/1");
    const auto coarse = LinesOf(canvas.ops, "505050/1");
    EXPECT_EQ(fine.size(), 89u + 179u);
    // Coarse lines are 30 apart here and stop early, at 23 * 30 = 690 and 44 * 30 = 1320, though
    // each still runs the full width or height.
    ASSERT_EQ(coarse.size(), 23u + 44u);
    EXPECT_EQ(coarse[22], "Line(0,690-1800,690) pen=505050/1");
    EXPECT_EQ(coarse.back(), "Line(1320,0-1320,900) pen=505050/1");
}

} // namespace
} // namespace varex
