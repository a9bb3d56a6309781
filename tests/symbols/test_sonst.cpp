// Other-element symbols: creation, menus, placement from the records with the text kinds
// fitted to their texts, and the drawing sequence of every kind.
#include "symbols/sonst.h"

#include "data/sonst_tab.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "support/symbol_menu.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::Captions;
using test::ColourHex;
using test::Paint;
using test::RecordingCanvas;

// Metrics that depend on the font in a way the tests can follow: width 7 a byte plus the
// point size, height the point size plus 4 (plus 1 for bold).
class FakeMetrics : public TextMetrics {
public:
    // One record per measurement, width and height alike, in call order, so a test can tell which
    // font and text a fitting asked for first.
    struct Call {
        std::string name;
        int size;
        int style;
        std::string text;
    };
    std::vector<Call> calls;
    // Counts bytes, not characters, and adds the point size once per text: "Bf N" in 20 points
    // gives 7 * 4 + 20 = 48. A wrong font size therefore shows up in the expected bounds.
    int TextWidth(const TFont& font, const std::string& text) override {
        calls.push_back({font.Name, font.Size, font.Style, text});
        return 7 * static_cast<int>(text.size()) + font.Size;
    }
    // 14 points give 18, and 8 points bold give 13. Italic and underline leave the height alone.
    int TextHeight(const TFont& font, const std::string& text) override {
        calls.push_back({font.Name, font.Size, font.Style, text});
        return font.Size + 4 + ((font.Style & fsBold) != 0 ? 1 : 0);
    }
};

// The colours, ShowSonst, the table and both symbol arrays are global, so each test has to start
// and end with them reset. The command line and the metrics are registered by address and belong
// to the fixture object.
class SonstTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        SetCommandLine(&line);
        SetTextMetrics(&metrics);
        ShowSonst = false;
        SonstTab.Clear();
        SymSonstige.Clear();
        SymSonstigeB.Clear();
    }
    // Unregisters the two pointers while line and metrics still exist; otherwise the globals would
    // point into a destroyed fixture once the test is over.
    void TearDown() override {
        SymSonstige.Clear();
        SymSonstigeB.Clear();
        SonstTab.Clear();
        SetTextMetrics(nullptr);
        SetCommandLine(nullptr);
        ShowSonst = false;
        SetDefaultColours();
    }

    // Element i of SonstTab of kind typ with both symbols in slot i (kind, area and key text
    // set on the symbols as their creation does).
    TvarexSonst& Element(int i, int typ) {
        // Grows the table and both arrays together, so that an index valid in one is valid in the
        // others. It only ever grows, and creates symbols for slot i alone: Element(2, ...) on
        // empty arrays emplaces nothing in slots 0 and 1.
        if (SonstTab.Length() <= i) {
            SonstTab.SetLength(i + 1);
            SymSonstige.SetLength(i + 1);
            SymSonstigeB.SetLength(i + 1);
        }
        TvarexSonst& r = SonstTab[i];
        // Resets the record first, so a loop that calls Element again for the same slot inherits
        // nothing from its previous case.
        r = TvarexSonst{};
        r.Index = static_cast<std::int16_t>(i);
        r.Typ = static_cast<std::int16_t>(typ);
        r.PosX = 100;
        r.PosY = 60;
        r.Len = 80;
        r.Hoe = 20;
        r.PosXB = 30;
        r.PosYB = 20;
        r.LenB = 40;
        r.HoeB = 12;
        r.Bereich = "10";
        r.KeyText = "Nord";
        r.Text1 = "Bf ";
        r.Text2 = "N";
        TSonst& d = SymSonstige.Emplace(i);
        TSonstB& b = SymSonstigeB.Emplace(i);
        // ArToSonst does not copy kind, area or key text. Without these assignments the symbols
        // would keep the creation defaults: kind 0 and an empty key text.
        d.Typ = b.Typ = typ;
        d.Bereich = b.Bereich = "10";
        d.KeyText = b.KeyText = "Nord";
        return r;
    }

    MemoryCommandLine line;
    FakeMetrics metrics;
};

// ---------------------------------------------------------------------------------------
// Creation and menus

TEST_F(SonstTest, DefaultsAtCreation) {
    TSonst d;
    // Rect takes edges, not sizes: 50 + Len 50 = 100 on the right and 50 + Hoe 30 = 80 at the
    // bottom.
    EXPECT_EQ(d.BoundsRect(), Rect(50, 50, 100, 80));
    EXPECT_EQ((std::vector<int>{d.PosX, d.PosY, d.Len, d.Hoe, d.Typ}),
              (std::vector<int>{50, 50, 50, 30, 0}));
    EXPECT_EQ(d.Bereich, "10");
    EXPECT_EQ(d.KeyText + d.Text1 + d.Text2, "");
    EXPECT_EQ(d.PopupMenu, &d.Menu);
    EXPECT_EQ(Captions(d.Menu.Items), (std::vector<std::string>{"MenuTest", "-", "LSA", "LSE",
                                                                "LGA", "LGE", "EK-ein", "Andere"}));
    EXPECT_EQ(Captions(*d.miAndere), (std::vector<std::string>{"SBA", "ZLA", "NE", "TE"}));
    // The entry exists from creation but stays hidden until the menu opens on a symbol of kind 6.
    EXPECT_FALSE(d.miEKein->Visible);

    TSonstB b;
    EXPECT_EQ(b.BoundsRect(), Rect(50, 50, 100, 80));
    EXPECT_EQ((std::vector<int>{b.PosX, b.PosY, b.Len, b.Hoe, b.Typ}),
              (std::vector<int>{50, 50, 50, 30, 0}));
    EXPECT_EQ(b.Bereich, "10");
    EXPECT_EQ(b.PopupMenu, &b.Menu);
    EXPECT_EQ(Captions(b.Menu.Items),
              (std::vector<std::string>{"MenuTest", "-", "LSA", "LSE", "LGA", "LGE", "Andere"}));
    EXPECT_EQ(Captions(*b.miAndere), (std::vector<std::string>{"SBA", "ZLA", "NE", "TE"}));
    // The overview menu has no "EK-ein" entry and nothing to adapt to the kind, hence no handler
    // for opening. Its info entry has no click handler either, unlike the one of the detail
    // symbol.
    EXPECT_FALSE(b.Menu.OnPopup);
    EXPECT_FALSE(b.miInfo->OnClick);
}

// The kind is evaluated when the menu opens, so Typ must be set before Popup. Kind 6 swaps the
// signal entries and the submenu for "EK-ein"; the other kinds tried keep them.
TEST_F(SonstTest, UncouplerMenuBeforeOpening) {
    struct Case {
        int typ;
        bool uncoupler;
    };
    for (const Case& c : std::vector<Case>{{6, true}, {0, false}, {1, false}, {5, false}}) {
        SCOPED_TRACE(c.typ);
        TSonst d;
        d.Typ = c.typ;
        d.Menu.Popup(0, 0);
        for (TMenuItem* item : {d.miLSA, d.miLSE, d.miLGA, d.miLGE, d.miAndere, d.miNE, d.miTE}) {
            EXPECT_EQ(item->Visible, !c.uncoupler) << item->Caption;
        }
        EXPECT_EQ(d.miEKein->Visible, c.uncoupler);
        EXPECT_TRUE(d.miInfo->Visible);
        // SBA and ZLA keep their own Visible flag even for kind 6, where their parent entry Andere
        // is hidden.
        EXPECT_TRUE(d.miSBA->Visible);
        EXPECT_TRUE(d.miZLA->Visible);
    }
}

TEST_F(SonstTest, MenuItemsReplaceTheCommandLine) {
    struct Case {
        bool overview;
        std::string caption;
        std::string text; // empty: the item does nothing
    };
    // "EK,10Nord" is the prefix "EK," followed by the area "10" and the key text "Nord". The other
    // active entries write just their caption.
    const std::vector<Case> cases{
        {false, "LSA", "LSA"}, {false, "LSE", "LSE"}, {false, "EK-ein", "EK,10Nord"},
        {false, "LGA", ""},    {false, "LGE", ""},    {true, "LSA", "LSA"},
        {true, "LSE", "LSE"},  {true, "LGA", ""},     {true, "LGE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + (c.overview ? " overview" : ""));
        TSonst d;
        TSonstB b;
        d.Bereich = "10";
        d.KeyText = "Nord";
        // Assigns into the registered object rather than replacing it, so the pointer set in SetUp
        // stays valid. The old input is there to show that a click overwrites the text instead of
        // appending to it.
        line = MemoryCommandLine{};
        line.text = "FAE,30B1";
        line.prompt = "vorher";
        TMenuItem* item = (c.overview ? b.Menu : d.Menu).Items.Find(c.caption);
        ASSERT_NE(item, nullptr);
        item->Click();
        // An entry without a handler must leave text, prompt and both buttons exactly as they
        // were.
        if (c.text.empty()) {
            EXPECT_FALSE(item->OnClick);
            EXPECT_EQ(line.text, "FAE,30B1");
            EXPECT_EQ(line.prompt, "vorher");
            EXPECT_FALSE(line.verarbEnabled || line.cancelEnabled);
        } else {
            EXPECT_EQ(line.text, c.text);
            EXPECT_EQ(line.prompt, "\"Verarbeiten\" BEDIENEN");
            EXPECT_TRUE(line.verarbEnabled && line.cancelEnabled);
        }
    }
    TSonst s;
    for (TMenuItem* item : {s.miLGA, s.miLGE, s.miAndere, s.miSBA, s.miZLA, s.miNE, s.miTE}) {
        EXPECT_FALSE(item->OnClick) << item->Caption;
    }
}

TEST_F(SonstTest, InfoItemClearsTheInfoLine) {
    TSonst d;
    // Filled beforehand so that the clearing is visible.
    line.info = "Hauptgleis Block 1  Hauptblock 0";
    d.miInfo->Click();
    EXPECT_EQ(line.info, "");
}

// The texts are assigned straight to the fields, so the caption is checked only after a paint. It
// joins Text1 and KeyText without a separator; the blank in "Gleis 7" comes from Text1.
TEST_F(SonstTest, InfoCaptionIsFirstTextAndKeyText) {
    TSonst d;
    TSonstB b;
    d.Typ = b.Typ = 3;
    d.Text1 = b.Text1 = "Gleis ";
    d.KeyText = b.KeyText = "7";
    Paint(d);
    Paint(b);
    EXPECT_EQ(d.miInfo->Caption, "Gleis 7");
    EXPECT_EQ(b.miInfo->Caption, "Gleis 7");
}

// ---------------------------------------------------------------------------------------
// Placement

TEST_F(SonstTest, ArToSonstBoundsByKind) {
    // What hoe means depends on the kind. Kind 0 ignores it and uses 14 and 10 points; kind 1
    // takes it as point size, at least 8 in the detail and 6 in the overview; for kind 4 it is the
    // variant. Kinds 0 and 1 add 5 pixels to the measured width, so "Bf N" in 20 points is 28 + 20
    // + 5 = 53 wide.
    struct Case {
        int typ, hoe, hoeB;
        TRect detail, overview;
        int detailPosX;
    };
    // Record: detail at (100, 60) Len 80; overview at (30, 20) LenB 40. Fake text widths:
    // station "Bf Nord  (N) 10" (15 bytes) in 14 and 10 points, plain "Bf N" (4 bytes).
    const std::vector<Case> cases{
        {0, 20, 12, Rect(100, 60, 100 + 105 + 14 + 5, 60 + 18),
         Rect(30, 20, 30 + 105 + 10 + 5, 20 + 14), 100},
        {1, 20, 12, Rect(100, 60, 100 + 28 + 20 + 5, 60 + 24),
         Rect(30, 20, 30 + 28 + 12 + 5, 20 + 16), 100},
        {1, 5, 3, Rect(100, 60, 100 + 28 + 8 + 5, 60 + 12), Rect(30, 20, 30 + 28 + 6 + 5, 20 + 10),
         100},
        {2, 2, 2, Rect(100, 60, 180, 70), Rect(30, 20, 70, 30), 100},
        {3, 0, 0, Rect(100, 53, 106, 67), Rect(30, 14, 36, 28), 100},
        // arrow with number: text "Bf " (3 bytes) in 9 points + 3, and the arrow's 26
        {4, 1, 1, Rect(100, 60, 100 + 21 + 9 + 3, 76), Rect(30, 20, 30 + 7 + 9 + 3, 36), 100},
        {4, 2, 3, Rect(100, 60, 100 + 21 + 9 + 3 + 26, 76), Rect(30, 20, 30 + 7 + 9 + 3 + 26, 36),
         100},
        // variant 0 keeps the width from the placement
        {4, 0, 0, Rect(100, 60, 180, 76), Rect(30, 20, 70, 36), 100},
        {4, -1, -2, Rect(100, 60, 180, 76), Rect(30, 20, 70, 36), 100},
        {5, 1, 0, Rect(100, 60, 180, 67), Rect(30, 20, 70, 27), 100},
        {6, 0, 2500, Rect(100, 48, 120, 60), Rect(30, 20, 70, 2520), 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + " " + std::to_string(c.hoe));
        // Builds the record and both symbols afresh, because fitting changes the symbols' fields
        // and would otherwise carry over into the next case.
        TvarexSonst& r = Element(0, c.typ);
        r.Hoe = static_cast<std::int16_t>(c.hoe);
        r.HoeB = static_cast<std::int16_t>(c.hoeB);
        ArToSonst(0);
        EXPECT_EQ(SymSonstige.At(0).BoundsRect(), c.detail);
        EXPECT_EQ(SymSonstigeB.At(0).BoundsRect(), c.overview);
        // In this table only kind 6 moves the field: the record's 100 becomes 92 while the left
        // edge stays at 100. Its top also rises by the height of 12, from 60 to 48. The overview
        // symbol of that kind is not shifted.
        EXPECT_EQ(SymSonstige.At(0).PosX, c.detailPosX);
    }
}

TEST_F(SonstTest, KindsOutsideTheRangeArePlacedAndFittedAsStationTexts) {
    TvarexSonst& r = Element(0, 9);
    // A height that must have no influence: the result is still 18 high, as for 14 points.
    r.Hoe = 33;
    ArToSonst(0);
    // the station text in 14 points: "Bf Nord  (N) 10" is 15 bytes
    EXPECT_EQ(SymSonstige.At(0).BoundsRect(), Rect(100, 60, 100 + 105 + 14 + 5, 78));
}

TEST_F(SonstTest, ArToSonstCopiesFieldsButNotKindAreaOrKey) {
    TvarexSonst& r = Element(2, 2);
    r.PosX = 11;
    r.PosY = 22;
    r.Len = 33;
    r.Hoe = 3;
    r.PosXB = 5;
    r.PosYB = 6;
    r.LenB = 7;
    r.HoeB = 2;
    // The literal is split because a hex escape takes in every hex digit that follows, and "d" is
    // one. 0xFC is the single byte for ü in Latin-1.
    r.Text1 = "S\xFC"
              "d";
    r.Text2 = "x";
    r.Typ = 5; // the symbols keep the kind they were created with
    r.Bereich = "99";
    r.KeyText = "Key";
    TSonst& d = SymSonstige.At(2);
    TSonstB& b = SymSonstigeB.At(2);
    // Clears marks left from creation, so that the marks checked at the end can only come from
    // ArToSonst.
    d.TakeRefreshMark();
    b.TakeRefreshMark();
    ArToSonst(2);
    // Hoe stays 3 because for kind 2 it is a variant, not a size to be fitted.
    EXPECT_EQ((std::vector<int>{d.PosX, d.PosY, d.Len, d.Hoe, d.Typ}),
              (std::vector<int>{11, 22, 33, 3, 2}));
    EXPECT_EQ((std::vector<int>{b.PosX, b.PosY, b.Len, b.Hoe, b.Typ}),
              (std::vector<int>{5, 6, 7, 2, 2}));
    EXPECT_EQ(d.Text1, "Süd");
    EXPECT_EQ(d.Text2, "x");
    EXPECT_EQ(b.Text1, "Süd");
    EXPECT_EQ(d.Bereich + d.KeyText, "10Nord");
    EXPECT_EQ(b.Bereich + b.KeyText, "10Nord");
    EXPECT_TRUE(d.RefreshMarked());
    EXPECT_TRUE(b.RefreshMarked());
}

// For kind 1 the minimum size is written back to Hoe during placement. Painting applies the same
// minimum to the canvas font only and leaves the symbol untouched.
TEST_F(SonstTest, PlainTextSmallestSizeIsSetWhenPlacedNotWhenPainted) {
    TvarexSonst& r = Element(0, 1);
    r.Hoe = 5;
    r.HoeB = 2;
    r.Len = 3; // bold italic
    r.LenB = 4;
    ArToSonst(0);
    TSonst& d = SymSonstige.At(0);
    TSonstB& b = SymSonstigeB.At(0);
    EXPECT_EQ(d.Hoe, 8);
    EXPECT_EQ(b.Hoe, 6);
    ASSERT_FALSE(metrics.calls.empty());
    // The first measurement is for the detail symbol, in its raised size of 8 instead of the 5
    // from the record. The measured text is Text1 plus Text2, without the key text.
    EXPECT_EQ(metrics.calls[0].name, "Arial");
    EXPECT_EQ(metrics.calls[0].size, 8);
    EXPECT_EQ(metrics.calls[0].style, fsBold | fsItalic);
    EXPECT_EQ(metrics.calls[0].text, "Bf N");

    // Painting draws in the fitted size and changes neither fields nor bounds.
    const TRect before = d.BoundsRect();
    d.Hoe = 5; // written directly, without a new fitting
    d.TakeRefreshMark();
    // Opened on the symbol's own canvas state, so the font that Paint selected can be read back
    // afterwards.
    RecordingCanvas canvas(d.CanvasState());
    d.Paint(canvas);
    EXPECT_EQ(canvas.Font.Size, 8);
    EXPECT_EQ(canvas.Font.Style, fsBold | fsItalic);
    EXPECT_EQ(canvas.Font.Name, "Arial");
    EXPECT_EQ(d.Hoe, 5);
    EXPECT_EQ(d.BoundsRect(), before);
    // Painting must not mark the symbol for refresh, even though the field now differs from the
    // size drawn.
    EXPECT_FALSE(d.RefreshMarked());
}

// For plain texts Len is a style code, not a width. The codes 1 to 4 are single choices rather
// than combinable bits: 5 gives no style, not bold with underline. This is also why the record
// default of 80 measures as regular text.
TEST_F(SonstTest, TextStyleOfPlainTexts) {
    struct Case {
        int len, style;
    };
    for (const Case& c : std::vector<Case>{{0, 0},
                                           {1, fsBold},
                                           {2, fsItalic},
                                           {3, fsBold | fsItalic},
                                           {4, fsUnderline},
                                           {5, 0},
                                           {-1, 0}}) {
        SCOPED_TRACE(c.len);
        EXPECT_EQ(SonstTextFont(12, c.len, 8).Style, c.style);
        EXPECT_EQ(SonstTextFont(12, c.len, 8).Size, 12);
    }
    // The third argument is the lower limit for the size: 3 is raised to 8 or 6, while 12 above
    // stays as it is.
    EXPECT_EQ(SonstTextFont(3, 0, 8).Size, 8);
    EXPECT_EQ(SonstTextFont(3, 0, 6).Size, 6);
}

TEST_F(SonstTest, ArToSonstOutsideTheTableOrArraysIsARangeError) {
    Element(0, 0);
    Element(1, 0);
    // Each index fails differently: slot 1 now has a detail symbol but no overview symbol, slot 2
    // will exist in the table but not in the arrays, and -1 and 3 lie outside the table.
    SymSonstigeB.Free(1);
    SonstTab.SetLength(3);
    TSonst& d = SymSonstige.At(1);
    d.Text1 = "alt";
    for (int n : {-1, 1, 2, 3}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(ArToSonst(n), RangeError);
    }
    // The record of slot 1 holds "Bf ", so the surviving "alt" shows that both symbols are checked
    // before the first field is copied.
    EXPECT_EQ(d.Text1, "alt");
    EXPECT_NO_THROW(ArToSonst(0));
}

// ---------------------------------------------------------------------------------------
// Drawing

TEST_F(SonstTest, StationTextWritesItsSecondPartOnRed) {
    // The text is painted in two parts because the background changes: Text1 with KeyText on the
    // normal background, then Text2 in brackets and the area on red. The recording canvas counts 7
    // pixels a byte and, unlike the fake metrics, adds no point size.
    TSonst d;
    d.Typ = 0;
    d.Text1 = "Bf ";
    d.KeyText = "Nord";
    d.Text2 = "N";
    d.Bereich = "10";
    const std::string text = ColourHex(FarbeText);
    // the red part starts after "Bf Nord" and two blanks: 9 bytes of 7 pixels
    EXPECT_EQ(Paint(d),
              (std::vector<std::string>{
                  "TextOut(0,0,\"Bf Nord\") font=" + text + " brush=" + ColourHex(FarbeHintergrund),
                  "TextOut(63,0,\"(N) 10\") font=" + text + " brush=" + ColourHex(FarbeRot),
              }));
    RecordingCanvas canvas(d.CanvasState());
    EXPECT_EQ(canvas.Font.Size, 14);
    EXPECT_EQ(canvas.Font.Name, "Arial");
    // Typ is left at its default 0, so this is a station text too, in the overview's 10 points.
    TSonstB b;
    b.Text1 = "Bf ";
    Paint(b);
    EXPECT_EQ(RecordingCanvas(b.CanvasState()).Font.Size, 10);
}

TEST_F(SonstTest, ArrowWithNumberByVariant) {
    const std::string text = ColourHex(FarbeText);
    const std::string red = ColourHex(FarbeRot);
    // Variant 1 writes only the number. Variant 2 puts the arrow behind it, from w = 14 + 3 = 17
    // to its tip at 17 + 25 = 42. Variant 3 puts the arrow first, with its tip at 0, and the
    // number at 29. Zero and negative variants draw nothing.
    struct Case {
        int hoe;
        std::vector<std::string> expected;
    };
    // "12" is 14 pixels wide: w = 17
    const std::vector<Case> cases{
        {0, {}},
        {-4, {}},
        {1, {"TextOut(0,0,\"12\") font=" + text + " brush=" + red}},
        {2,
         {"Polygon(17,6 34,6 34,3 42,8 34,12 34,9 17,9) pen=" + text + "/1 brush=" + text,
          "TextOut(0,0,\"12\") font=" + text + " brush=" + red}},
        {3,
         {"Polygon(0,8 8,3 8,6 25,6 25,9 8,9 8,12) pen=" + text + "/1 brush=" + text,
          "TextOut(29,0,\"12\") font=" + text + " brush=" + red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoe);
        TSonst d;
        d.Typ = 4;
        d.Hoe = c.hoe;
        d.Text1 = "12";
        // A decoy: the detail symbol writes Text1, so an "X" in the output would mean the wrong
        // field was used. The overview below has the two texts swapped.
        d.Text2 = "X";
        EXPECT_EQ(Paint(d), c.expected);
        TSonstB b;
        b.Typ = 4;
        b.Hoe = c.hoe;
        b.Text1 = "X";
        b.Text2 = "12"; // the overview writes the second text
        EXPECT_EQ(Paint(b), c.expected);
    }
}

// Turns coordinates into the strings the recording canvas produces, all in the text colour and one
// pen width: {10, 2, 10, 6} with width 2 becomes "Line(10,2-10,6)" with a pen ending in "/2".
// Order matters, as the lists are compared element by element.
std::vector<std::string> Lines(int w, std::vector<std::array<int, 4>> lines, int width) {
    std::vector<std::string> out;
    (void)w;
    for (const auto& l : lines) {
        out.push_back("Line(" + std::to_string(l[0]) + "," + std::to_string(l[1]) + "-" +
                      std::to_string(l[2]) + "," + std::to_string(l[3]) +
                      ") pen=" + ColourHex(FarbeText) + "/" + std::to_string(width));
    }
    return out;
}

TEST_F(SonstTest, PlatformEdgesByVariant) {
    // Every variant has short strokes at each multiple of 10 inside the width and an end stroke at
    // either side, here at 10, 20, 1 and 24 for a width of 25. Variant 2 adds the upper edge,
    // variant 3 the lower one, and the other values tried add both.
    struct Case {
        bool overview;
        int hoe;
        std::vector<std::array<int, 4>> lines;
        int width;
    };
    const std::vector<Case> cases{
        {false,
         2,
         {{10, 2, 10, 6}, {20, 2, 20, 6}, {1, 1, 1, 7}, {24, 1, 24, 6}, {0, 1, 24, 1}},
         2},
        {false,
         3,
         {{10, 2, 10, 6}, {20, 2, 20, 6}, {1, 1, 1, 7}, {24, 1, 24, 6}, {0, 7, 24, 7}},
         2},
        {false,
         0,
         {{10, 2, 10, 6},
          {20, 2, 20, 6},
          {1, 1, 1, 7},
          {24, 1, 24, 6},
          {0, 1, 24, 1},
          {0, 8, 24, 8}},
         2},
        {true, 2, {{10, 1, 10, 4}, {20, 1, 20, 4}, {1, 1, 1, 5}, {24, 1, 24, 5}, {1, 1, 25, 1}}, 1},
        {true, 3, {{10, 3, 10, 5}, {20, 3, 20, 5}, {1, 1, 1, 5}, {24, 1, 24, 5}, {1, 5, 25, 5}}, 1},
        {true,
         1,
         {{10, 1, 10, 5},
          {20, 1, 20, 5},
          {1, 1, 1, 5},
          {24, 1, 24, 5},
          {1, 1, 25, 1},
          {1, 5, 25, 5}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hoe) + (c.overview ? " overview" : ""));
        TSonst d;
        TSonstB b;
        // Both branches need the common base type for the conditional to yield a reference to the
        // symbol itself.
        TGraphicControl& s = c.overview ? static_cast<TGraphicControl&>(b) : d;
        d.Typ = b.Typ = 2;
        d.Hoe = b.Hoe = c.hoe;
        // The strokes follow from the bounds, not from Len, so the width of 25 has to be set
        // before painting.
        s.SetBounds(0, 0, 25, 10);
        s.CanvasState().Pen.Width = 3; // what a previous paint left
        EXPECT_EQ(Paint(s), Lines(25, c.lines, c.width));
    }
}

TEST_F(SonstTest, BufferStopDirectionArrowAndUncoupler) {
    const std::string text = ColourHex(FarbeText);
    const std::string silver = ColourHex(clSilver);
    const std::string bg = ColourHex(FarbeHintergrund);
    const std::string yellow = ColourHex(FarbeGelb);
    // For kind 5 only hoe 1 points left; 0 and 2 both point right, with the tip at w - 3 = 27. For
    // kind 6 len is the state: 0 is drawn in silver, 1 in yellow. The overview draws nothing for
    // kind 6.
    struct Case {
        const char* name;
        bool overview;
        int typ, hoe, len, w;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"buffer stop",
         false,
         3,
         0,
         0,
         6,
         {"Rectangle(0,0,5,14) pen=" + text + "/1 brush=" + text}},
        {"buffer stop overview",
         true,
         3,
         0,
         0,
         6,
         {"Rectangle(0,0,3,12) pen=" + text + "/1 brush=" + text}},
        {"direction left",
         false,
         5,
         1,
         0,
         30,
         {"Line(0,3-28,3) pen=" + silver + "/1", "Line(0,3-3,0) pen=" + silver + "/1",
          "Line(0,3-3,6) pen=" + silver + "/1"}},
        {"direction right",
         false,
         5,
         0,
         0,
         30,
         {"Line(0,3-27,3) pen=" + silver + "/1", "Line(27,3-24,0) pen=" + silver + "/1",
          "Line(27,3-24,6) pen=" + silver + "/1"}},
        {"direction right overview",
         true,
         5,
         2,
         0,
         30,
         {"Line(0,3-27,3) pen=" + silver + "/1", "Line(27,3-24,0) pen=" + silver + "/1",
          "Line(27,3-24,6) pen=" + silver + "/1"}},
        {"uncoupler off",
         false,
         6,
         0,
         0,
         20,
         {"Rectangle(5,2,15,10) pen=" + ColourHex(clGray) + "/1 brush=" + silver,
          "Rectangle(9,3,11,9) pen=000000/1 brush=" + silver}},
        {"uncoupler on",
         false,
         6,
         0,
         1,
         20,
         {"Rectangle(5,2,15,10) pen=" + yellow + "/1 brush=" + yellow,
          "Rectangle(9,3,11,9) pen=000000/1 brush=" + yellow}},
        {"uncoupler overview", true, 6, 0, 1, 20, {}},
    };
    (void)bg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSonst d;
        TSonstB b;
        TGraphicControl& s = c.overview ? static_cast<TGraphicControl&>(b) : d;
        d.Typ = b.Typ = c.typ;
        d.Hoe = b.Hoe = c.hoe;
        d.Len = b.Len = c.len;
        s.SetBounds(0, 0, c.w, 14);
        EXPECT_EQ(Paint(s), c.expected);
    }
}

TEST_F(SonstTest, OperatingAreaFillWhileChecked) {
    // A global switch that affects every symbol painted afterwards; TearDown turns it off again.
    ShowSonst = true;
    TSonst d;
    d.Typ = 3;
    d.SetBounds(0, 0, 6, 14);
    TSonstB b;
    b.Typ = 6;
    b.SetBounds(0, 0, 20, 12);
    // The fill covers the whole bounds and must be recorded first, since it would otherwise paint
    // over the buffer stop. Only the first call is compared here.
    EXPECT_EQ(Paint(d).front(), "FillRect(0,0,6,14) brush=" + ColourHex(clNavy));
    // Kind 6 draws nothing of its own in the overview, so the fill is the complete sequence.
    EXPECT_EQ(Paint(b),
              (std::vector<std::string>{"FillRect(0,0,20,12) brush=" + ColourHex(clNavy)}));
}

} // namespace
} // namespace varex
