/*
 * Checks the base layer under the panel symbols: status colours, the command line, drawing, popup
 * menus, refresh requests, parenting and the arrays that own symbols. Drawing is judged through a
 * recording canvas, which turns drawing calls into strings that can be compared. Colours, the
 * command line, the popup hook and the refresh wake are global state, so a test that changes one
 * has to put it back. The colour and command tests leave that to a fixture; the others do it by
 * hand.
 */
#include "platform/errors.h"
#include "platform/graphic_control.h"
#include "support/recording_canvas.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

using test::RecordingCanvas;

// SetUp registers the address of a member, so TearDown must withdraw it: line dies with the
// fixture and the global pointer would dangle. Colours are reset on both sides because tests
// assign them directly.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        ResetSymbolPanelState();
        SetCommandLine(&line);
    }
    void TearDown() override {
        SetCommandLine(nullptr);
        SetDefaultColours();
    }
    MemoryCommandLine line;
};

// The bits are ranked 8, 1, 2, 4 and the first one set decides. So 9 (8+1) is white, 3 (1+2) and 5
// (1+4) are red, and 6 (2+4) is green. Bit 16 has no say: 16 stays yellow like 0. In -1 all bits
// are set, so 8 wins.
TEST_F(FrameworkTest, ColourRuleTakesTheFirstBitInTheOrder8124) {
    struct Case {
        int status;
        TColor expected;
    };
    const std::vector<Case> cases = {
        {0, clYellow},  {1, clRed},         {2, clGreen},  {4, clBlue}, {8, clWhite},
        {9, clWhite},   {6, clGreen},       {5, clRed},    {3, clRed},  {12, clWhite},
        {16, clYellow}, {0x10 | 4, clBlue}, {-1, clWhite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusColour(c.status), c.expected) << "status " << c.status;
    }
}

// With bit 8 out of the rule, 8 counts as 0 and gives yellow, while 9 falls through to bit 1 and
// gives red. StatusColour gives white for both.
TEST_F(FrameworkTest, TurnoutVariantIgnoresBit8) {
    EXPECT_EQ(StatusColour124(8), clYellow);
    EXPECT_EQ(StatusColour124(9), clRed);
    EXPECT_EQ(StatusColour124(8 | 4), clBlue);
    EXPECT_EQ(StatusColour124(6), clGreen);
}

TEST_F(FrameworkTest, ColourRuleReadsThePanelColoursAtEachCall) {
    FarbeRot = RGB(200, 10, 10);
    FarbeText = RGB(1, 2, 3);
    EXPECT_EQ(StatusColour(1), RGB(200, 10, 10));
    EXPECT_EQ(StatusColour(9), RGB(1, 2, 3));
    SetDefaultColours();
    EXPECT_EQ(StatusColour(1), clRed);
}

TEST_F(FrameworkTest, PanelColourDefaults) {
    FarbeHintergrund = clWhite;
    SetDefaultColours();
    EXPECT_EQ(FarbeHintergrund, clBlack);
    EXPECT_EQ(FarbeGelb, clYellow);
    EXPECT_EQ(FarbeBlau, clBlue);
    EXPECT_EQ(FarbeGruen, clGreen);
    EXPECT_EQ(FarbeRot, clRed);
    EXPECT_EQ(FarbeText, clWhite);
    // Colour values hold red in the lowest byte, then green, then blue. Reading them as RRGGBB
    // would swap red and blue.
    EXPECT_EQ(clGreen, 0x008000);
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clTeal, 0x808000);
}

// Command text is appended as it is, with no separator, so a caller has to supply its own. Leave
// keeps the prompt that stood there; Verarbeiten overwrites it.
TEST_F(FrameworkTest, CommandItemAppendsEnablesAndPrompts) {
    line.text = "X";
    line.prompt = "alt";
    AppendCommand("FAE,30B1", SetPromptMode::Leave);
    EXPECT_EQ(line.text, "XFAE,30B1");
    EXPECT_TRUE(line.verarbEnabled);
    EXPECT_TRUE(line.cancelEnabled);
    EXPECT_EQ(line.prompt, "alt");
    AppendCommand("EA,2", SetPromptMode::Verarbeiten);
    EXPECT_EQ(line.text, "XFAE,30B1EA,2");
    EXPECT_EQ(line.prompt, "\"Verarbeiten\" BEDIENEN");
}

TEST_F(FrameworkTest, InfoLineSetsCounterToEightAndClearLeavesIt) {
    ShowInfoLine("Block 30B1");
    EXPECT_EQ(line.info, "Block 30B1");
    EXPECT_EQ(line.infoCounter, 8);
    line.infoCounter = 2;
    ClearInfoLine();
    EXPECT_EQ(line.info, "");
    EXPECT_EQ(line.infoCounter, 2);
}

TEST_F(FrameworkTest, OperatingAreaFillSetsPenAndBrushAndFillsTheWholeSymbol) {
    RecordingCanvas canvas;
    FillOperatingArea(canvas, 30, 12, kFillBlock, FarbeGelb);
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0], "FillRect(0,0,30,12) brush=808080");
    EXPECT_EQ(canvas.Pen.Color, clYellow);
}

TEST_F(FrameworkTest, DesignationJoinsAreaKindAndName) {
    EXPECT_EQ(Designation("30", "B", "1"), "30B1");
    EXPECT_EQ(Designation("10", "U", "1A"), "10U1A");
    EXPECT_EQ(Designation("10", "", "A"), "10A");
}

// ---- canvas semantics that belong to the interface itself

TEST(CanvasTest, PenBrushAndFontPersistOnTheControlsStateAcrossCanvases) {
    // Pen, brush, font and pen position live in the control's state, not in the canvas. The first
    // canvas is gone when the second starts, yet the line still begins at (3,4) in red with width
    // 2.
    TGraphicControl control;
    {
        RecordingCanvas first(control.CanvasState());
        first.Pen.Color = clRed;
        first.Pen.Width = 2;
        first.Brush.Color = clBlue;
        first.Font.Color = clLime;
        first.MoveTo(3, 4);
    }
    RecordingCanvas second(control.CanvasState());
    EXPECT_EQ(second.Pen.Color, clRed);
    EXPECT_EQ(second.Pen.Width, 2);
    EXPECT_EQ(second.Brush.Color, clBlue);
    EXPECT_EQ(second.Font.Color, clLime);
    second.LineTo(5, 4);
    EXPECT_EQ(second.ops, std::vector<std::string>{"Line(3,4-5,4) pen=0000FF/2"});
}

TEST(CanvasTest, FreshStateHasTheLibraryDefaults) {
    RecordingCanvas c;
    EXPECT_EQ(c.Pen.Color, clBlack);
    EXPECT_EQ(c.Pen.Width, 1);
    EXPECT_EQ(c.Brush.Color, clWhite);
    EXPECT_EQ(c.Font.Size, 8);
    EXPECT_EQ(c.Font.PixelHeight(), 11);
}

TEST(CanvasTest, LineToMovesThePenAndPolylineChains) {
    RecordingCanvas c;
    c.Polyline({{0, 0}, {4, 0}, {4, 4}});
    EXPECT_EQ(c.PenPos(), (TPoint{4, 4}));
    ASSERT_EQ(c.ops.size(), 2u);
    EXPECT_EQ(c.ops[1], "Line(4,0-4,4) pen=000000/1");
    c.LineTo(4, 4); // zero length draws nothing
    EXPECT_EQ(c.ops.size(), 2u);
}

TEST(CanvasTest, RectanglesAreNormalisedAndEmptyOnesDrawNothing) {
    RecordingCanvas c;
    // Rectangle puts swapped corners in order, (10,8,2,3) becoming (2,3,10,8), whereas FillRect
    // drops an inverted area. Zero width, as in 5 to 5, draws nothing, so one operation is left of
    // four calls.
    c.Rectangle(10, 8, 2, 3);
    c.Rectangle(5, 5, 5, 9);
    c.Ellipse(1, 1, 1, 1);
    c.FillRect(Rect(4, 4, 2, 8)); // inverted: nothing
    ASSERT_EQ(c.ops.size(), 1u);
    EXPECT_EQ(c.ops[0], "Rectangle(2,3,10,8) pen=000000/1 brush=FFFFFF");
}

TEST(CanvasTest, TextOutMovesThePenToTheTextEnd) {
    RecordingCanvas c;
    c.TextOut(3, 2, "ab");
    EXPECT_EQ(c.PenPos(), (TPoint{3 + 14, 2}));
    EXPECT_EQ(c.TextWidth(""), 0);
}

TEST(CanvasTest, CanvasLockIsRecursiveAndPerState) {
    TGraphicControl control;
    RecordingCanvas c(control.CanvasState());
    bool otherThreadGotIt = true;
    {
        TCanvasLock outer(c);
        TCanvasLock inner(c);
        // The lock is recursive, so a try from this thread would succeed even while it is held; a
        // second thread is needed. It is joined while both guards still exist.
        std::thread other([&] {
            otherThreadGotIt = control.CanvasState().Lock.try_lock();
            if (otherThreadGotIt) {
                control.CanvasState().Lock.unlock();
            }
        });
        other.join();
    }
    EXPECT_FALSE(otherThreadGotIt);
    EXPECT_TRUE(control.CanvasState().Lock.try_lock());
    control.CanvasState().Lock.unlock();
}

// ---- menu model

TEST(MenuModelTest, ItemsSeparatorsSubItemsAndClicks) {
    TPopupMenu menu;
    int clicks = 0;
    menu.Items.Add("Info", [&] { ++clicks; });
    menu.Items.AddSeparator();
    // This reference and sub are used after further items are added, so Add must not move the
    // items already there.
    TMenuItem& disabled = menu.Items.Add("EH", [&] { clicks += 100; });
    disabled.Enabled = false;
    TMenuItem& sub = menu.Items.Add("SB");
    sub.Add("SBE", [&] { clicks += 10; });
    ASSERT_EQ(menu.Items.Count(), 4);
    EXPECT_TRUE(menu.Items[1].IsLine());
    EXPECT_EQ(menu.Items.Find("SB"), &sub);
    EXPECT_EQ(menu.Items.Find("XX"), nullptr);
    menu.Items[0].Click();
    disabled.Click();
    sub[0].Click();
    menu.Items[1].Click(); // a separator without handler does nothing
    EXPECT_EQ(clicks, 11);
    EXPECT_THROW(menu.Items[4], RangeError);
    EXPECT_THROW(menu.Items[-1], RangeError);
}

TEST(MenuModelTest, PopupRunsOnPopupBeforeTheHookSeesTheMenu) {
    TPopupMenu menu;
    TMenuItem& item = menu.Items.Add("A");
    menu.OnPopup = [&] { item.Visible = false; };
    bool seenHidden = false;
    SetPopupHook([&](TPopupMenu& m, int x, int y) {
        seenHidden = !m.Items[0].Visible && x == 10 && y == 20;
    });
    menu.Popup(10, 20);
    // The hook captures locals by reference and is stored globally, so it has to be removed before
    // they go out of scope.
    SetPopupHook(nullptr);
    EXPECT_TRUE(seenHidden);
}

// ---- refresh marks and wake

TEST(RefreshTest, RefreshMarksAndWakesOnceUntilTheWakeIsTaken) {
    int wakes = 0;
    // Clears a wake left pending by an earlier test, with which the first Refresh would not call
    // the hook.
    TakeRefreshWake();
    SetRefreshWakeHook([&] { ++wakes; });
    TGraphicControl a;
    TGraphicControl b;
    a.Refresh();
    b.Refresh();
    a.Refresh();
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(a.RefreshMarked());
    EXPECT_TRUE(TakeRefreshWake());
    EXPECT_TRUE(a.TakeRefreshMark());
    EXPECT_FALSE(a.RefreshMarked());
    // The mark of b was never taken, yet the hook runs again: it depends on the shared wake having
    // been taken, not on the control's own mark.
    b.Refresh();
    EXPECT_EQ(wakes, 2);
    SetRefreshWakeHook(nullptr);
    TakeRefreshWake();
}

TEST(RefreshTest, BoundsAndVisibilityChangesMark) {
    TGraphicControl a;
    a.TakeRefreshMark();
    a.SetBounds(1, 2, 3, 4);
    EXPECT_TRUE(a.TakeRefreshMark());
    a.SetBounds(1, 2, 3, 4);
    EXPECT_FALSE(a.TakeRefreshMark());
    a.Hide();
    EXPECT_TRUE(a.TakeRefreshMark());
    EXPECT_EQ(a.BoundsRect(), Rect(1, 2, 4, 6));
    TakeRefreshWake();
}

// A host that records its controls, to check parent changes without Qt.
class ListHost : public TControlHost {
public:
    std::vector<TGraphicControl*> controls;
    void InsertControl(TGraphicControl& c) override { controls.push_back(&c); }
    void RemoveControl(TGraphicControl& c) override { std::erase(controls, &c); }
};

TEST(ParentTest, SettingTheParentPutsTheControlOnTopAndDestructionLeaves) {
    ListHost one;
    ListHost two;
    auto a = std::make_unique<TGraphicControl>();
    TGraphicControl b;
    a->SetParent(&one);
    b.SetParent(&one);
    EXPECT_EQ(one.controls, (std::vector<TGraphicControl*>{a.get(), &b}));
    // Leaving and coming back removes the control and inserts it anew, which puts it at the end of
    // the list, the top.
    a->SetParent(&two);
    a->SetParent(&one);
    EXPECT_EQ(one.controls, (std::vector<TGraphicControl*>{&b, a.get()}));
    EXPECT_TRUE(two.controls.empty());
    // The destructor has to take the control out of its host, or the list would keep a dangling
    // pointer.
    a.reset();
    EXPECT_EQ(one.controls, std::vector<TGraphicControl*>{&b});
    b.SetParent(nullptr);
    EXPECT_TRUE(one.controls.empty());
    TakeRefreshWake();
}

// ---- symbol arrays

class Dummy : public TGraphicControl {
public:
    explicit Dummy(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Dummy() override {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }

private:
    int* destroyed_;
};

TEST(SymbolArrayTest, RangeCheckedSlotsOwnTheirSymbols) {
    int destroyed = 0;
    SymbolArray<Dummy> array;
    array.SetLength(3);
    // An empty slot within the range reads as null through the index operator, while At throws for
    // it.
    EXPECT_EQ(array[1], nullptr);
    EXPECT_THROW(array.At(1), RangeError);
    EXPECT_THROW(array[3], RangeError);
    EXPECT_THROW(array[-1], RangeError);
    array.Emplace(0, &destroyed);
    array.Emplace(2, &destroyed);
    EXPECT_NE(array[0], nullptr);
    // Shrinking frees slot 2, replacing slot 0 frees its old symbol, Remove(0) frees the
    // replacement and Clear the appended one, which takes the count from 1 to 4.
    array.SetLength(1);
    EXPECT_EQ(destroyed, 1);
    array.Emplace(0, &destroyed); // replaces and frees the old one
    EXPECT_EQ(destroyed, 2);
    array.Append(std::make_unique<Dummy>(&destroyed));
    EXPECT_EQ(array.Length(), 2);
    array.Remove(0);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(array.Length(), 1);
    array.Clear();
    EXPECT_EQ(destroyed, 4);
    EXPECT_THROW(array.SetLength(-1), RangeError);
}

TEST(SymbolArrayTest, FixedArrayIsIndexedOneToThirty) {
    // Both bounds are inclusive, so 0 and 31 are out. Clear empties the slots but keeps the range:
    // slot 30 then reads as null instead of throwing.
    FixedSymbolArray<Dummy, 1, 30> fixed;
    EXPECT_THROW(fixed[0], RangeError);
    EXPECT_THROW(fixed[31], RangeError);
    EXPECT_EQ(fixed[30], nullptr);
    EXPECT_THROW(fixed.At(30), RangeError);
    fixed.Emplace(30);
    EXPECT_NO_THROW(fixed.At(30));
    fixed.Clear();
    EXPECT_EQ(fixed[30], nullptr);
}

} // namespace
} // namespace varex
