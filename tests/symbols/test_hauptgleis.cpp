// Block symbols: creation, menus and their command texts, the train number entry, placement
// from the block records and the drawing sequence.
#include "symbols/hauptgleis.h"

#include "data/block_tab.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "support/recording_canvas.h"
#include "support/symbol_menu.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::Captions;
using test::ColourHex;
using test::CountItems;
using test::Paint;

// Answers InputQuery with the scripted replies in turn, then with `reply` (nullopt:
// cancelled), and records the questions and messages.
class ScriptedPrompter : public Prompter {
public:
    // The prompter installs itself on construction and uninstalls itself on destruction, so a box
    // opened while a fixture lives reaches this object.
    ScriptedPrompter() { SetPrompter(this); }
    ~ScriptedPrompter() override { SetPrompter(nullptr); }
    // Copying is barred because the registration holds the address of one object; the destructor
    // of a copy would unregister the prompter while the original is still in use.
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Used up from the front, one entry per question. An entry of nullopt cancels that one
    // question and does not fall through to `reply`.
    std::deque<std::optional<std::string>> replies;
    // Unset by default, so a test that scripts nothing gets its boxes cancelled.
    std::optional<std::string> reply;
    struct Question {
        // `proposal` is the value the caller passed in, that is the text standing in the box when
        // it opens.
        std::string caption, prompt, proposal;
    };
    std::vector<Question> asked;
    std::vector<std::string> messages;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    MsgResult MessageDlg(const std::string&, MsgKind, MsgButtons) override { return MsgResult::Ok; }
    // Records the question before the value is overwritten, then picks the answer. On cancel it
    // leaves `value` as it came in, so a caller sees the proposal unchanged.
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override {
        asked.push_back({caption, prompt, value});
        std::optional<std::string> answer = reply;
        // A queued reply takes precedence over `reply`, even when the queued one is nullopt.
        if (!replies.empty()) {
            answer = replies.front();
            replies.pop_front();
        }
        if (!answer) {
            return false;
        }
        value = *answer;
        return true;
    }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }
};

// Gives a test default colours, a reset panel state, an in-memory command line and a scripted
// prompter. Symbols and block records are global, so TearDown has to put back what Block() filled.
class HauptgleisTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        ResetSymbolPanelState();
        // The global keeps a pointer to `line`. Tests reset it by assigning a new
        // MemoryCommandLine to it, which leaves that pointer valid.
        SetCommandLine(&line);
        ShowBlock = false;
    }
    void TearDown() override {
        SymHGleise.Clear();
        SymHGleiseB.Clear();
        // A number may be listed twice when a test calls Block() in a loop; zeroing the record
        // again does no harm.
        for (int n : used) {
            std::memset(&BlockTab[n], 0, sizeof(TvarexBlock));
        }
        SetCommandLine(nullptr);
        ShowBlock = false;
        SetDefaultColours();
    }

    // Block n with its symbol pair in slot `slot` (1-based, as TvarexBlock.Index).
    TvarexBlock& Block(int n, int slot) {
        // Noted first so that TearDown zeroes the record whatever the test does with it
        // afterwards.
        used.push_back(n);
        TvarexBlock& r = BlockTab[n];
        // Starts from an all-zero record, so a field not set below is 0 whatever an earlier pass
        // of a loop wrote into it.
        std::memset(&r, 0, sizeof r);
        r.Num = static_cast<std::int16_t>(n);
        r.Index = static_cast<std::int16_t>(slot);
        r.Xpos = 120;
        r.Ypos = 60;
        r.Len = 90;
        r.XposB = 40;
        r.YposB = 30;
        r.LenB = 50;
        // Both exit fields need -1 for "no exit": 0 already counts as one, as the row {0, 0, -1}
        // of the arrow test shows, so a zeroed record would switch an arrow on.
        r.FaFstV = -1;
        r.FaFstR = -1;
        r.Bereich = "30";
        // Together with Bereich this gives block 7 the designation "30B7".
        r.Gleis = std::to_string(n);
        // Slot 0 means a block without symbols: the record is filled but both arrays stay as they
        // are.
        if (slot > 0) {
            // The arrays are lengthened together and not shortened here, so slots filled by
            // earlier calls keep their place.
            if (SymHGleise.Length() < slot) {
                SymHGleise.SetLength(slot);
                SymHGleiseB.SetLength(slot);
            }
            // Slots count from 1 in the record and from 0 in the arrays. Index leads back from the
            // detail symbol to its record; the overview symbol gets none here.
            SymHGleise.Emplace(slot - 1).Index = n;
            SymHGleiseB.Emplace(slot - 1);
        }
        return r;
    }

    MemoryCommandLine line;
    ScriptedPrompter prompter;
    // Numbers of the records Block() has filled, for TearDown to zero.
    std::vector<int> used;
};

// The item reached by captions from the menu root.
TMenuItem& Item(TPopupMenu& menu, const std::vector<std::string>& path) {
    // Goes down one menu level per caption. Captions repeat between levels, so the path {"ZN",
    // "ZN"} means the item ZN inside the submenu ZN.
    TMenuItem* item = &menu.Items;
    for (const std::string& caption : path) {
        item = item->Find(caption);
        // Throws with the caption, so a wrong path fails the test with a reason instead of
        // dereferencing null.
        if (item == nullptr) {
            throw std::runtime_error("no item " + caption);
        }
    }
    return *item;
}

// Picks the operations that begin with `head`, in drawing order. rfind with position 0 can match
// at the start alone, so the text further inside an operation does not count.
std::vector<std::string> Matching(const std::vector<std::string>& ops, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& op : ops) {
        if (op.rfind(head, 0) == 0) {
            out.push_back(op);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Creation and menus

TEST_F(HauptgleisTest, DefaultsAtCreation) {
    THauptgleis d;
    // Left, top, right, bottom: a symbol 100 wide and 12 high.
    EXPECT_EQ(d.BoundsRect(), Rect(10, 4, 110, 16));
    EXPECT_EQ(d.Bereich, "30");
    EXPECT_EQ(d.Bezeichnung, "1");
    EXPECT_EQ(d.ZugNrText, "1");
    EXPECT_EQ(d.Index, 0);
    EXPECT_EQ(d.Typ + d.Status + d.ZugNrFarbe, 0);
    EXPECT_EQ(d.VsM + d.ZFMvo + d.ZFMru + d.Simple + d.PfeilRechts + d.PfeilLinks, 0);
    EXPECT_EQ(d.PopupMenu, &d.Menu);
    // Counts submenu entries too: 6 on the top level, 2 under FPÜ, 3 under ZN and 3 under Andere
    // make 14.
    EXPECT_EQ(CountItems(d.Menu.Items), 14);

    THauptgleisB b;
    EXPECT_EQ(b.BoundsRect(), Rect(10, 4, 110, 16));
    EXPECT_EQ(b.Bereich, "30");
    EXPECT_EQ(b.Bezeichnung, "1");
    EXPECT_EQ(b.ZugNrText, "1");
    EXPECT_EQ(b.Typ + b.Status + b.ZugNrFarbe, 0);
    EXPECT_EQ(b.PopupMenu, &b.Menu);
    // Here 4 on the top level and 3 under ZN make 7.
    EXPECT_EQ(CountItems(b.Menu.Items), 7);
}

// The first caption is empty because the info item gets its text at the first paint. Neither menu
// has an on-popup handler, so these states hold each time it opens, in contrast to the signal
// menus.
TEST_F(HauptgleisTest, MenusInDisplayOrderWithTheirStates) {
    THauptgleis d;
    EXPECT_EQ(Captions(d.Menu.Items),
              (std::vector<std::string>{"", "-", "FPÜ", "ZN", "AZG", "Andere"}));
    EXPECT_EQ(Captions(*d.miFPU), (std::vector<std::string>{"GHU", "FHU"}));
    EXPECT_EQ(Captions(*d.miZN), (std::vector<std::string>{"ZN", "EIN", "LÖE"}));
    EXPECT_EQ(Captions(*d.miAndere), (std::vector<std::string>{"FAE", "FHAE", "DHA"}));
    EXPECT_FALSE(d.miGHU->Enabled);
    EXPECT_FALSE(d.miFHU->Enabled);
    EXPECT_FALSE(d.miGHU->OnClick);
    EXPECT_FALSE(d.miFHU->OnClick);
    EXPECT_FALSE(d.Menu.OnPopup);

    THauptgleisB b;
    EXPECT_EQ(Captions(b.Menu.Items), (std::vector<std::string>{"", "-", "MA", "ZN"}));
    EXPECT_EQ(Captions(*b.miZN), (std::vector<std::string>{"ZN", "EIN", "LÖE"}));
    EXPECT_FALSE(b.miMA->Enabled);
    EXPECT_FALSE(b.miInfo->OnClick);
    EXPECT_FALSE(b.Menu.OnPopup);
}

// A command item appends its word, a comma and the designation to whatever the command line holds,
// enables both buttons and leaves the prompt as it was.
TEST_F(HauptgleisTest, CommandItemsAppendWordAndDesignationWithoutPrompt) {
    struct Case {
        bool overview;
        std::vector<std::string> path;
        std::string appended;
    };
    // The caption LÖE carries an umlaut while the command word is LOE, so caption and word have to
    // be kept apart.
    const std::vector<Case> cases{
        {false, {"ZN", "ZN"}, "ZN,30B7"},
        {false, {"ZN", "LÖE"}, "LOE,30B7"},
        {false, {"AZG"}, "AZG,30B7"},
        {false, {"Andere", "FAE"}, "FAE,30B7"},
        {false, {"Andere", "FHAE"}, "FHAE,30B7"},
        {false, {"Andere", "DHA"}, "DHA,30B7"},
        {true, {"ZN", "ZN"}, "ZN,30B7"},
        {true, {"ZN", "LÖE"}, "LOE,30B7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appended + (c.overview ? " overview" : " detail"));
        THauptgleis d;
        THauptgleisB b;
        // Bereich keeps its default "30", which with this Bezeichnung makes "30B7" for both
        // symbols.
        d.Bezeichnung = "7";
        b.Bezeichnung = "7";
        line = MemoryCommandLine{};
        // Text and prompt are filled beforehand to tell appending from replacing, and a kept
        // prompt from one that was never set.
        line.text = "X ";
        line.prompt = "vorher";
        TPopupMenu& menu = c.overview ? b.Menu : d.Menu;
        Item(menu, c.path).Click();
        EXPECT_EQ(line.text, "X " + c.appended);
        EXPECT_TRUE(line.verarbEnabled);
        EXPECT_TRUE(line.cancelEnabled);
        EXPECT_EQ(line.prompt, "vorher");
        // chosen twice: appended twice
        Item(menu, c.path).Click();
        // No separator is put between two commands: the line reads "X ZN,30B7ZN,30B7" after the
        // first row.
        EXPECT_EQ(line.text, "X " + c.appended + c.appended);
    }
}

TEST_F(HauptgleisTest, DisabledItemsDoNothing) {
    THauptgleis d;
    THauptgleisB b;
    // Click() must respect Enabled; the command line has to stay in its initial state for the
    // items of both symbols.
    for (TMenuItem* item : {d.miGHU, d.miFHU, b.miMA}) {
        item->Click();
    }
    EXPECT_EQ(line.text, "");
    EXPECT_FALSE(line.verarbEnabled);
    EXPECT_FALSE(line.cancelEnabled);
}

TEST_F(HauptgleisTest, InfoItemWritesTheBlockLineForEightSeconds) {
    // HBlock is set in the record alone and ArToBlock is not called, so the 3 in the text can come
    // only from BlockTab, reached through the symbol's Index.
    Block(7, 1).HBlock = 3;
    THauptgleis& d = SymHGleise.At(0);
    d.miInfo->Click();
    EXPECT_EQ(line.info, "Hauptgleis Block 7  Hauptblock 3");
    EXPECT_EQ(line.infoCounter, 8);
    // The info text has its own field and counter; the command being typed and its buttons are not
    // touched.
    EXPECT_EQ(line.text, "");
    EXPECT_FALSE(line.verarbEnabled);
}

TEST_F(HauptgleisTest, InfoCaptionIsTheDesignationSetAtEveryPaint) {
    THauptgleis d;
    THauptgleisB b;
    // Setting Bereich or Bezeichnung does not change the caption; it follows at the next paint.
    EXPECT_EQ(d.miInfo->Caption, "");
    // The casts bring both symbols to their common base, which one initializer list needs.
    for (TGraphicControl* s :
         {static_cast<TGraphicControl*>(&d), static_cast<TGraphicControl*>(&b)}) {
        s->SetWidth(0); // a symbol of width 0 draws nothing but still sets its caption
    }
    d.Bereich = "12";
    d.Bezeichnung = "3a";
    b.Bereich = "40";
    b.Bezeichnung = "9";
    EXPECT_TRUE(Paint(d).empty());
    EXPECT_TRUE(Paint(b).empty());
    // The caption is Bereich, the letter B and Bezeichnung: "12" and "3a" give "12B3a".
    EXPECT_EQ(d.miInfo->Caption, "12B3a");
    EXPECT_EQ(b.miInfo->Caption, "40B9");
}

// ---------------------------------------------------------------------------------------
// Train number entry "EIN"

TEST_F(HauptgleisTest, TrainNumberEntry) {
    // In these rows the detail symbol asks with status 1 and stays silent with 0, 3 (1 + 2) and 9
    // (1 + 8). The overview symbol asks whatever the status.
    struct Case {
        const char* name;
        bool overview;
        int status;
        std::optional<std::string> reply; // nullopt: the box is cancelled
        bool asks;
        std::string appended;
        bool enables;
    };
    // The number goes between "ZN " and a comma, so an answer holding a comma would break up the
    // command and appends nothing. An empty answer and a cancelled box append nothing either, yet
    // the buttons are enabled as soon as the box has been shown.
    const std::vector<Case> cases{
        {"occupied", false, 1, "4711", true, "ZN 4711,30B7 ZNS", true},
        {"occupied, empty answer", false, 1, "", true, "", true},
        {"occupied, cancelled", false, 1, std::nullopt, true, "", true},
        {"occupied, comma in answer", false, 1, "47,11", true, "", true},
        {"occupied, answer only a comma", false, 1, ",", true, "", true},
        {"free", false, 0, "4711", false, "", false},
        {"occupied with route bit", false, 3, "4711", false, "", false},
        {"text colour bit", false, 9, "4711", false, "", false},
        {"overview, free", true, 0, "12", true, "ZN 12,30B7 ZNS", true},
        {"overview, occupied with route bit", true, 3, "12", true, "ZN 12,30B7 ZNS", true},
        {"overview, comma in answer", true, 1, "1,2", true, "", true},
        {"overview, cancelled", true, 1, std::nullopt, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THauptgleis d;
        THauptgleisB b;
        d.Bezeichnung = "7";
        b.Bezeichnung = "7";
        d.Status = c.status;
        b.Status = c.status;
        line = MemoryCommandLine{};
        line.text = "A;";
        line.prompt = "vorher";
        // The prompter lives for the whole test, so questions of the previous row have to go
        // before the count below.
        prompter.asked.clear();
        prompter.reply = c.reply;
        (c.overview ? b.miZNEin : d.miZNEin)->Click();
        // Must be an ASSERT: the lines after it read asked[0].
        ASSERT_EQ(prompter.asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(prompter.asked[0].caption, "Zugnummer eingeben");
            EXPECT_EQ(prompter.asked[0].prompt, "Zugnummer eingeben")
                << "the box says its question";
            // The box opens empty; nothing is proposed at the first question.
            EXPECT_EQ(prompter.asked[0].proposal, "");
        }
        EXPECT_EQ(line.text, "A;" + c.appended);
        EXPECT_EQ(line.verarbEnabled, c.enables);
        EXPECT_EQ(line.cancelEnabled, c.enables);
        EXPECT_EQ(line.prompt, "vorher");
    }
}

// A number longer than the record holds is refused in the box, with the reason, and asked
// for again with the answer kept; six characters are taken.
TEST_F(HauptgleisTest, TrainNumberTooLongIsRefusedInTheBox) {
    // Two scripted replies per row: the first is too long, the second is either accepted or
    // cancels the repeated question.
    struct Case {
        std::vector<std::optional<std::string>> replies;
        std::string appended;
    };
    // The last row shows that characters count, not bytes: the six umlauts of "ÄÖÜäöü" take twelve
    // bytes in UTF-8 and are still accepted, while a seventh character is refused.
    for (const Case& c :
         {Case{{"1234567", "123456"}, "ZN 123456,30B7 ZNS"}, Case{{"99999999", std::nullopt}, ""},
          Case{{"ÄÖÜäöüß", "ÄÖÜäöü"}, "ZN ÄÖÜäöü,30B7 ZNS"}}) {
        SCOPED_TRACE(c.appended);
        THauptgleis d;
        d.Bezeichnung = "7";
        d.Status = 1;
        line = MemoryCommandLine{};
        prompter.asked.clear();
        prompter.messages.clear();
        // Once these are used up the unset `reply` cancels, so asking too often ends in a wrong
        // count instead of an endless loop.
        prompter.replies.assign(c.replies.begin(), c.replies.end());
        d.miZNEin->Click();
        ASSERT_EQ(prompter.asked.size(), 2u);
        // Dereferencing is allowed because the first reply of each row holds a text.
        EXPECT_EQ(prompter.asked[1].proposal, *c.replies[0]) << "the answer kept";
        // Exactly one message: the accepted or cancelled second answer must not bring another.
        EXPECT_EQ(prompter.messages,
                  std::vector<std::string>{"Die Zugnummer hat höchstens 6 Zeichen."});
        EXPECT_EQ(line.text, c.appended);
        // Holds for the cancelled row as well, where nothing was appended.
        EXPECT_TRUE(line.verarbEnabled);
        EXPECT_TRUE(line.cancelEnabled);
    }
}

// ---------------------------------------------------------------------------------------
// Placement

TEST_F(HauptgleisTest, ArToBlockBoundsByShape) {
    // x, y and len go into the detail fields of the record, xb, yb and lenb into the overview
    // fields.
    struct Case {
        int typ, x, y, len, xb, yb, lenb;
        TRect detail, overview;
    };
    // Traced for type 3: 200 - 6 = 194 to 206 across and 50 to 150 down, in the overview 80 - 5 =
    // 75 to 87 and 20 to 60. For type 0: 200 to 300 across and 50 - 6 = 44 to 56 down. Types
    // outside the known shapes, such as 5 and -1, are placed like horizontal bars.
    const std::vector<Case> cases{
        // vertical: 12 wide, Len high, left 6 (overview 5) before X
        {3, 200, 50, 100, 80, 20, 40, Rect(194, 50, 206, 150), Rect(75, 20, 87, 60)},
        // horizontal: Len wide, 12 high, 6 above Y
        {0, 200, 50, 100, 80, 20, 40, Rect(200, 44, 300, 56), Rect(80, 14, 120, 26)},
        {1, 10, 6, 30, 5, 6, 15, Rect(10, 0, 40, 12), Rect(5, 0, 20, 12)},
        {2, 10, 6, 95, 5, 6, 15, Rect(10, 0, 105, 12), Rect(5, 0, 20, 12)},
        {5, 200, 50, 100, 80, 20, 40, Rect(200, 44, 300, 56), Rect(80, 14, 120, 26)},
        {-1, 200, 50, 100, 80, 20, 40, Rect(200, 44, 300, 56), Rect(80, 14, 120, 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        // Slot 2 makes the block number, the slot and the array position three different values
        // (12, 2 and 1), so mixing them up shows.
        TvarexBlock& r = Block(12, 2);
        r.Typ = static_cast<std::int16_t>(c.typ);
        r.Xpos = static_cast<std::int16_t>(c.x);
        r.Ypos = static_cast<std::int16_t>(c.y);
        r.Len = static_cast<std::int16_t>(c.len);
        r.XposB = static_cast<std::int16_t>(c.xb);
        r.YposB = static_cast<std::int16_t>(c.yb);
        r.LenB = static_cast<std::int16_t>(c.lenb);
        ArToBlock(12);
        EXPECT_EQ(SymHGleise.At(1).BoundsRect(), c.detail);
        EXPECT_EQ(SymHGleiseB.At(1).BoundsRect(), c.overview);
        // The type is copied as it stands, even -1; it is not mapped to a known shape.
        EXPECT_EQ(SymHGleise.At(1).Typ, c.typ);
        EXPECT_EQ(SymHGleiseB.At(1).Typ, c.typ);
    }
}

TEST_F(HauptgleisTest, ArToBlockCopiesTheDrawnFieldsAndRefreshes) {
    TvarexBlock& r = Block(5, 1);
    // The record holds Windows-1252 bytes, where DC is Ü; the symbols hold UTF-8, so placement has
    // to convert.
    r.Bereich = "4\xDC";
    r.Gleis = "12a";
    // Split into two literals because a hex escape takes in all hex digits that follow and would
    // swallow "123".
    r.ZugNr = "\xC4"
              "123";
    r.Stat = 5;
    r.ZugStat = 2;
    r.VsM = 1;
    r.ZFMvo = 1;
    r.ZFMru = 0;
    r.Simple = 1;
    THauptgleis& d = SymHGleise.At(0);
    THauptgleisB& b = SymHGleiseB.At(0);
    // Clears the marks left from creation, so that the marks found at the end come from ArToBlock.
    d.TakeRefreshMark();
    b.TakeRefreshMark();
    ArToBlock(5);
    EXPECT_EQ(d.Bereich, "4Ü");
    EXPECT_EQ(d.Bezeichnung, "12a");
    EXPECT_EQ(d.ZugNrText, "Ä123");
    EXPECT_EQ(d.Status, 5);
    EXPECT_EQ(d.ZugNrFarbe, 2);
    EXPECT_EQ(d.VsM, 1);
    EXPECT_EQ(d.ZFMvo, 1);
    EXPECT_EQ(d.ZFMru, 0);
    EXPECT_EQ(d.Simple, 1);
    // Index was set when Block() made the symbol; placement must leave it in agreement with the
    // block number.
    EXPECT_EQ(d.Index, 5);
    EXPECT_EQ(d.Designation(), "4ÜB12a");
    EXPECT_EQ(b.Bereich, "4Ü");
    EXPECT_EQ(b.Bezeichnung, "12a");
    EXPECT_EQ(b.ZugNrText, "Ä123");
    EXPECT_EQ(b.Status, 5);
    EXPECT_EQ(b.ZugNrFarbe, 2);
    EXPECT_TRUE(d.RefreshMarked());
    EXPECT_TRUE(b.RefreshMarked());
}

// FaFstV switches the right arrow and FaFstR the left one as long as Invert is 0; with Invert set
// they change sides.
TEST_F(HauptgleisTest, ArToBlockExitArrowsFollowInvert) {
    struct Case {
        int invert, faFstV, faFstR;
        bool right, left;
    };
    // A value from 0 up means an exit and a negative one, not just -1, means none: {1, 0, -1}
    // gives the left arrow and {0, -2, -5} gives no arrow.
    const std::vector<Case> cases{
        {0, -1, -1, false, false}, {0, 0, -1, true, false},   {0, -1, 4, false, true},
        {0, 3, 4, true, true},     {1, 0, -1, false, true},   {1, -1, 4, true, false},
        {1, 3, 4, true, true},     {1, -1, -1, false, false}, {0, -2, -5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.invert) + " " + std::to_string(c.faFstV) + " " +
                     std::to_string(c.faFstR));
        TvarexBlock& r = Block(3, 1);
        r.Invert = static_cast<std::uint8_t>(c.invert);
        r.FaFstV = static_cast<std::int16_t>(c.faFstV);
        r.FaFstR = static_cast<std::int16_t>(c.faFstR);
        ArToBlock(3);
        EXPECT_EQ(SymHGleise.At(0).PfeilRechts, c.right ? 1 : 0);
        EXPECT_EQ(SymHGleise.At(0).PfeilLinks, c.left ? 1 : 0);
    }
}

// Each refused number has to raise RangeError before a symbol is changed, so that a bad record
// cannot leave one half of a pair updated.
TEST_F(HauptgleisTest, ArToBlockRefusesBlocksWithoutSymbolsBeforeWriting) {
    Block(1, 1);
    Block(2, 0);        // no symbols
    Block(3, 5);        // slot 5: arrays lengthened to 5, slot 5 filled
    SymHGleise.Free(4); // ... and emptied again
    SymHGleiseB.Free(4);
    TvarexBlock& beyond = Block(4, 1);
    beyond.Index = 9; // beyond the arrays
    // Taken after the last Block() call because Block(4, 1) puts a new symbol into slot 1 and
    // would leave an earlier reference dangling.
    THauptgleis& d = SymHGleise.At(0);
    d.Bezeichnung = "unverändert";
    // Block 2 has slot 0, block 3 an emptied slot and block 4 points at slot 9 of arrays with
    // length 5; 0, 601 and -1 have no block set up at all.
    for (int n : {0, 601, -1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(ArToBlock(n), RangeError);
    }
    EXPECT_EQ(d.Bezeichnung, "unverändert");
}

// ---------------------------------------------------------------------------------------
// Drawing

TEST_F(HauptgleisTest, DashedBarDrawsADashEvery15Pixels) {
    // A dash is 10 wide and followed by a gap of 5. One is drawn for each start from 0 up to and
    // including the width, so there are w / 15 + 1 of them.
    struct Case {
        int w;
        int dashes;
    };
    // 89 gives 5 + 1 = 6 dashes, and 90 already gives 7 because a dash starting exactly at the
    // right edge still counts.
    for (const Case& c : std::vector<Case>{{100, 7}, {95, 7}, {89, 6}, {90, 7}, {14, 1}, {1, 1}}) {
        SCOPED_TRACE(c.w);
        THauptgleis d;
        d.Typ = 2;
        d.Status = 1; // dashed bars ignore the state colour
        d.SetBounds(0, 0, c.w, 12);
        const auto rects = Matching(Paint(d), "Rectangle(");
        // Has to stop the row on a mismatch, since the loop below indexes `rects` up to the
        // expected count.
        ASSERT_EQ(static_cast<int>(rects.size()), c.dashes);
        for (int i = 0; i < c.dashes; ++i) {
            EXPECT_EQ(rects[i],
                      "Rectangle(" + std::to_string(15 * i) + ",4," + std::to_string(15 * i + 10) +
                          ",8) pen=" + ColourHex(FarbeText) + "/1 brush=" + ColourHex(FarbeText));
        }
        // A dashed bar carries no train number, although the symbol starts with the text "1".
        EXPECT_TRUE(Matching(Paint(d), "TextOut").empty());
    }
}

// Status is read as bits with a fixed precedence, and the bar types 1 and 2 keep the text colour
// whatever the status is.
TEST_F(HauptgleisTest, BarColourByShapeAndState) {
    struct Case {
        int typ, status;
        TColor colour;
    };
    // Bit 8 wins over bit 1 (9 gives the text colour) and bit 2 wins over bit 4 (6 gives green).
    // With no bit set the bar is yellow.
    const std::vector<Case> cases{
        {0, 0, FarbeGelb}, {0, 1, FarbeRot},   {0, 2, FarbeGruen}, {0, 4, FarbeBlau},
        {0, 9, FarbeText}, {0, 6, FarbeGruen}, {3, 1, FarbeRot},   {5, 2, FarbeGruen},
        {1, 1, FarbeText}, {1, 0, FarbeText},  {2, 4, FarbeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + "/" + std::to_string(c.status));
        THauptgleis d;
        d.Typ = c.typ;
        d.Status = c.status;
        d.VsM = 1; // end piece in the state colour too
        d.SetBounds(0, 0, 90, c.typ == 3 ? 90 : 12);
        const auto ops = Matching(Paint(d), "Rectangle(");
        ASSERT_FALSE(ops.empty());
        // Pen and brush must carry the same colour, otherwise the bar would get an outline.
        EXPECT_NE(ops[0].find("pen=" + ColourHex(c.colour) + "/1 brush=" + ColourHex(c.colour)),
                  std::string::npos)
            << ops[0];
    }
}

TEST_F(HauptgleisTest, HorizontalBarSequence) {
    // The flags in a row stand in the order of the fields here, with the left arrow before the
    // right one. Whole lists are compared, so an extra operation or a changed order fails as well.
    struct Case {
        const char* name;
        std::uint8_t simple, vsM, zfmVo, zfmRu, links, rechts;
        std::vector<std::string> expected;
    };
    const std::string red = ColourHex(FarbeRot);
    const std::string text = ColourHex(FarbeText);
    const std::string bg = ColourHex(FarbeHintergrund);
    const std::string green = ColourHex(FarbeGruen);
    const std::string silver = ColourHex(clSilver);
    // With width 90 the bar ends at 89 and the end piece covers 0 to 7, which leaves a gap before
    // the bar at 8. The number stands at 90 / 3 = 30 and comes last, because its background would
    // be painted over by anything drawn later.
    const std::vector<Case> cases{
        {"plain",
         0,
         0,
         0,
         0,
         0,
         0,
         {"Rectangle(8,4,89,8) pen=" + red + "/1 brush=" + red,
          "Rectangle(0,2,2,8) pen=" + text + "/1 brush=" + text,
          "Rectangle(0,4,7,8) pen=" + text + "/1 brush=" + text,
          "TextOut(30,0,\" 12 \") font=" + text + " brush=" + bg}},
        {"end piece in state colour, lamps, arrows",
         0,
         1,
         1,
         1,
         1,
         1,
         {"Rectangle(8,4,89,8) pen=" + red + "/1 brush=" + red,
          "Rectangle(0,2,2,8) pen=" + red + "/1 brush=" + red,
          "Rectangle(0,4,7,8) pen=" + red + "/1 brush=" + red,
          "Ellipse(76,2,84,10) pen=" + bg + "/1 brush=" + green,
          "Ellipse(12,2,20,10) pen=" + bg + "/1 brush=" + green,
          "Polygon(17,6 23,2 23,9) pen=" + green + "/1 brush=" + silver,
          "Polygon(73,6 67,2 67,9) pen=" + green + "/1 brush=" + silver,
          "TextOut(30,0,\" 12 \") font=" + text + " brush=" + bg}},
        {"simple: no end piece, no lamps",
         1,
         0,
         1,
         1,
         0,
         1,
         {"Rectangle(0,2,2,8) pen=" + red + "/1 brush=" + red,
          "Rectangle(2,4,89,8) pen=" + red + "/1 brush=" + red,
          "Polygon(73,6 67,2 67,9) pen=" + green + "/1 brush=" + silver,
          "TextOut(30,0,\" 12 \") font=" + text + " brush=" + bg}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THauptgleis d;
        d.SetBounds(0, 0, 90, 12);
        // Makes the state colour red, to set it apart from the text colour that the end piece
        // takes while VsM is 0.
        d.Status = 1;
        d.ZugNrText = "12";
        d.Simple = c.simple;
        d.VsM = c.vsM;
        d.ZFMvo = c.zfmVo;
        d.ZFMru = c.zfmRu;
        d.PfeilLinks = c.links;
        d.PfeilRechts = c.rechts;
        EXPECT_EQ(Paint(d), c.expected);
    }
}

// The vertical bar has its end piece at the bottom, not at the start: with height 100 the bar runs
// from 1 to 92 and the end piece from 93 to 100. The number stands at 100 / 3, rounded to 33.
TEST_F(HauptgleisTest, VerticalBarSequence) {
    const std::string red = ColourHex(FarbeRot);
    const std::string text = ColourHex(FarbeText);
    const std::string bg = ColourHex(FarbeHintergrund);
    const std::string green = ColourHex(FarbeGruen);
    THauptgleis d;
    d.Typ = 3;
    d.SetBounds(0, 0, 12, 100);
    d.Status = 1;
    d.ZugNrText = "7";
    d.ZFMvo = 1;
    d.ZFMru = 1;
    d.PfeilLinks = 1; // vertical bars draw no arrows
    EXPECT_EQ(Paint(d), (std::vector<std::string>{
                            "Rectangle(4,1,9,92) pen=" + red + "/1 brush=" + red,
                            "Rectangle(2,98,9,100) pen=" + text + "/1 brush=" + text,
                            "Rectangle(4,93,9,100) pen=" + text + "/1 brush=" + text,
                            "Ellipse(2,86,10,94) pen=" + bg + "/1 brush=" + green,
                            "Ellipse(2,12,10,20) pen=" + bg + "/1 brush=" + green,
                            "TextOut(0,33,\" 7 \") font=" + text + " brush=" + bg,
                        }));
    // Painted again with the lamp flags still set: Simple alone removes lamps and end piece and
    // lets the bar run on to 98.
    d.Simple = 1;
    EXPECT_EQ(Paint(d), (std::vector<std::string>{
                            "Rectangle(2,98,9,100) pen=" + red + "/1 brush=" + red,
                            "Rectangle(4,1,9,98) pen=" + red + "/1 brush=" + red,
                            "TextOut(0,33,\" 7 \") font=" + text + " brush=" + bg,
                        }));
}

// Covers where the number stands, how it is padded, when it is left out and which colour it takes
// from ZugNrFarbe.
TEST_F(HauptgleisTest, TrainNumberPositionAndColour) {
    struct Case {
        int typ, w, h;
        std::string number;
        int zugNrFarbe;
        std::optional<std::string> expected; // TextOut(...) without colours
        TColor font;
    };
    // The position jumps between two widths: 81 gives 20, about a quarter, and 82 gives 27, a
    // third. On a vertical bar one character is padded on both sides, two stand unpadded and three
    // are not drawn. Ä counts as one character despite its two bytes.
    const std::vector<Case> cases{
        {0, 81, 12, "123", 0, "TextOut(20,0,\" 123 \")", FarbeText},
        {0, 82, 12, "123", 0, "TextOut(27,0,\" 123 \")", FarbeText},
        {0, 100, 12, "1", 1, "TextOut(33,0,\" 1 \")", FarbeRot},
        {5, 100, 12, "1", 2, "TextOut(33,0,\" 1 \")", FarbeGelb},
        {0, 100, 12, "", 0, std::nullopt, 0},
        {3, 12, 100, "7", 3, "TextOut(0,33,\" 7 \")", FarbeText},
        {3, 12, 100, "78", 1, "TextOut(0,33,\"78\")", FarbeRot},
        {3, 12, 100, "789", 0, std::nullopt, 0},
        {3, 12, 100, "", 0, std::nullopt, 0},
        {3, 12, 100, "Ä", 0, "TextOut(0,33,\" Ä \")", FarbeText},
        {1, 100, 12, "12", 0, std::nullopt, 0},
        {2, 100, 12, "12", 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + " " + std::to_string(c.w) + " '" + c.number + "'");
        THauptgleis d;
        d.Typ = c.typ;
        d.SetBounds(0, 0, c.w, c.h);
        d.ZugNrText = c.number;
        d.ZugNrFarbe = c.zugNrFarbe;
        const auto texts = Matching(Paint(d), "TextOut");
        // Leaves the row here, so `expected` is dereferenced only where it holds a text; the font
        // entry of such rows is not used.
        if (!c.expected) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], *c.expected + " font=" + ColourHex(c.font) +
                                " brush=" + ColourHex(FarbeHintergrund));
    }
}

TEST_F(HauptgleisTest, OperatingAreaFillComesFirstWhileChecked) {
    for (bool show : {false, true}) {
        // Global switch read while painting; TearDown sets it back to false.
        ShowBlock = show;
        THauptgleis d;
        d.SetBounds(0, 0, 60, 12);
        THauptgleisB b;
        b.SetBounds(0, 0, 60, 12);
        for (TGraphicControl* s :
             {static_cast<TGraphicControl*>(&d), static_cast<TGraphicControl*>(&b)}) {
            const auto ops = Paint(*s);
            ASSERT_FALSE(ops.empty());
            // Checks both directions at once: the fill over the full bounds is the first operation
            // with the switch on, and the first operation is something else with it off. Drawn
            // later it would cover the bar.
            EXPECT_EQ(ops[0] == "FillRect(0,0,60,12) brush=" + ColourHex(clGray), show) << ops[0];
        }
    }
}

// The overview symbol draws lines with pen width 2 where the detail symbol draws rectangles, and
// it has neither end piece, lamps nor arrows in these lists.
TEST_F(HauptgleisTest, OverviewLinesAndTrainNumber) {
    const std::string text = ColourHex(FarbeText);
    const std::string yellow = ColourHex(FarbeGelb);
    const std::string bg = ColourHex(FarbeHintergrund);
    struct Case {
        int typ, w, h;
        std::string number;
        std::vector<std::string> expected;
    };
    // The number stands at a third of the length, rounded, less 7: 50 / 3 = 16.67 goes to 17 and
    // gives 10. The dashes follow the rule of the detail bar, so width 30 has starts at 0, 15 and
    // 30 and the last one runs past the edge. Width 0 draws nothing.
    const std::vector<Case> cases{
        {0,
         50,
         12,
         "12",
         {"Line(-1,6-50,6) pen=" + yellow + "/2",
          "TextOut(10,0,\" 12 \") font=" + text + " brush=" + bg}},
        // W / 3 rounded: 76 / 3 = 25.33 to 25
        {0,
         76,
         12,
         "1",
         {"Line(-1,6-76,6) pen=" + yellow + "/2",
          "TextOut(18,0,\" 1 \") font=" + text + " brush=" + bg}},
        {1, 50, 12, "12", {"Line(-1,6-50,6) pen=" + text + "/2"}},
        {2,
         30,
         12,
         "12",
         {"Line(0,6-10,6) pen=" + text + "/2", "Line(15,6-25,6) pen=" + text + "/2",
          "Line(30,6-40,6) pen=" + text + "/2"}},
        // H / 3 rounded (31: 10, 32: 11), less 7
        {3,
         12,
         31,
         "7",
         {"Line(6,-1-6,31) pen=" + yellow + "/2",
          "TextOut(0,3,\" 7 \") font=" + text + " brush=" + bg}},
        {3,
         12,
         32,
         "78",
         {"Line(6,-1-6,32) pen=" + yellow + "/2",
          "TextOut(0,4,\"78\") font=" + text + " brush=" + bg}},
        {3, 12, 32, "789", {"Line(6,-1-6,32) pen=" + yellow + "/2"}},
        {0, 0, 12, "12", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        THauptgleisB b;
        b.Typ = c.typ;
        b.SetBounds(0, 0, c.w, c.h);
        b.ZugNrText = c.number;
        EXPECT_EQ(Paint(b), c.expected);
    }
}

} // namespace
} // namespace varex
