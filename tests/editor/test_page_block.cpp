// The block page through its widgets: "Neu", the guarded list, storing, the run-time fields
// during operation and the refusals.
#include "data/block_tab.h"
#include "editor/page_block.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <QCheckBox>
#include <QPushButton>

#include <cstring>
#include <optional>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;

// Drives the block page the way an operator does: fields are filled by control name, buttons are
// clicked, and the prompter supplies the answers to questions and records what was asked. Results
// are checked in three places that have to agree: the page, the record in BlockTab and the
// symbols.
class BlockPageTest : public PageTest {
protected:
    vedit::TBlockPage& Page() { return Editor().BlockPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    // Setting a text this way counts as input and raises EditGeaendert, which is what makes a
    // later row or tab change ask first.
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    // The answer is queued before the click, because the click runs the whole dialogue before it
    // returns. std::nullopt stands for a cancelled input.
    void ClickNeu(std::optional<std::string> answer) {
        prompter_.inputs.push_back(std::move(answer));
        QTest::mouseClick(Page().btnBlockCreate, Qt::LeftButton);
    }
    void ClickStore() { QTest::mouseClick(Page().btnBlockEdit, Qt::LeftButton); }
};

TEST_F(BlockPageTest, NeuTakesTheNumberAsTheOperatorTypesIt) {
    ShowTab("Block");
    Type("bLupe", "3");
    Type("bBeru", "2");
    struct Step {
        std::optional<std::string> answer;
        std::optional<MsgResult> storageYard; // the question's answer, when it is asked
        const char* message;                  // "" none
        int created;                          // block created, 0 none
        const char* hBlock;                   // bHBlock after a creation
    };
    // The steps build on each other and must keep their order. The first creates block 7, so "007"
    // and "+7", which both read as 7, are refused as duplicates. Likewise 456 is first declined
    // and then accepted, which works because the refusal left nothing behind.
    const Step steps[] = {
        {"7", {}, "", 7, "0"},
        {"007", {}, "Fehler: Block existiert bereits ...", 0, ""},
        {"+7", {}, "Fehler: Block existiert bereits ...", 0, ""},
        {"0", {}, "Falsche oder unzulässige Blocknummer", 0, ""},
        {"601", {}, "Falsche oder unzulässige Blocknummer", 0, ""},
        {"456", MsgResult::No, "", 0, ""},
        {"456", MsgResult::Yes, "", 456, "1"},
        {"250", {}, "", 250, "1"},
        {"150", {}, "", 150, "0"},
        {"abc", {}, "'abc' ist kein gültiger ganzzahliger Wert", 0, ""},
        {std::nullopt, {}, "", 0, ""},
        {"", {}, "", 0, ""},
    };
    // The expected list, growing with each creation. Three-digit names with leading zeros sort as
    // text in the same order as the numbers: 007, 150, 250, 456.
    std::vector<std::string> rows;
    for (const Step& s : steps) {
        const std::string label = s.answer.value_or("Abbrechen");
        prompter_.messages.clear();
        // Queued only for steps that ask the question; an answer left over would be taken by a
        // later one.
        if (s.storageYard) {
            prompter_.answers.push_back(*s.storageYard);
        }
        const int before = AnzHGleise;
        ClickNeu(s.answer);
        EXPECT_EQ(prompter_.queries.back(),
                  "Neues Gleis anlegen|Welche Block-Nummer soll zugeordnet werden?");
        std::vector<std::string> shown = prompter_.messages;
        if (s.storageYard) {
            ASSERT_FALSE(shown.empty()) << label;
            EXPECT_EQ(shown.front(), "Diese Nummer ist ein Paternosterblock - OK?") << label;
            // The prompter records questions and error messages in the same list, so the question
            // is removed before the rest is compared.
            shown.erase(shown.begin());
        }
        EXPECT_EQ(shown, *s.message == '\0' ? std::vector<std::string>{}
                                            : std::vector<std::string>{s.message})
            << label;
        // A refused or cancelled number must leave the count of symbols as it was.
        if (s.created == 0) {
            EXPECT_EQ(AnzHGleise, before) << label;
            continue;
        }
        const int b = s.created;
        rows.push_back(IntToStrZero(b, 3));
        std::sort(rows.begin(), rows.end());
        ASSERT_EQ(AnzHGleise, before + 1) << label;
        // The record's Index counts from 1: the newest symbol has Index AnzHGleise and lies at
        // position AnzHGleise - 1 in the arrays.
        EXPECT_EQ(BlockTab[b].Index, AnzHGleise) << label;
        EXPECT_EQ(Rows(Editor().liBlock), rows) << label;
        // The widget and the name list behind it are separate and must hold the same rows.
        EXPECT_EQ(NameList(EditorList::liBlock).Items(), rows) << label;
        EXPECT_EQ(Editor().liBlock->currentItem()->text().toStdString(), IntToStrZero(b, 3));
        EXPECT_EQ(Text("bNum"), std::to_string(b)) << label;
        EXPECT_EQ(Text("bIndex"), std::to_string(AnzHGleise)) << label;
        EXPECT_EQ(Text("bHBlock"), s.hBlock) << label;
        EXPECT_TRUE(Page().btnBlockEdit->isEnabled());
        // Both symbols on the page's views, at the place a new block starts.
        const THauptgleis& d = SymHGleise.At(AnzHGleise - 1);
        // The two Index members point at each other: the symbol's holds the block number, the
        // record's holds the symbol number.
        EXPECT_EQ(d.Index, b);
        // Views 3 and 2 were typed once before the loop. Each creation lands there, so "Neu"
        // resets the other fields but keeps the chosen views.
        EXPECT_EQ(d.Parent(), &windows_.lupen[3]);
        EXPECT_EQ(SymHGleiseB.At(AnzHGleise - 1).Parent(), &windows_.berue[2]);
        EXPECT_EQ(d.BoundsRect(), (TRect{10, 4, 110, 16}));
        // "Neu" does not store: the record keeps its defaults until "Übernehmen".
        EXPECT_EQ(BlockTab[b].Lupe, 1) << label;
        EXPECT_EQ(EditGeaendert, 1) << "the reset marked the page";
    }
}

TEST_F(BlockPageTest, NeuRefusesAViewThatDoesNotExist) {
    ShowTab("Block");
    // The bad view number has to be found before anything is created. The checks below go through
    // each thing "Neu" would touch: count, symbol array, record, list widget and name list.
    Type("bBeru", "7");
    prompter_.messages.clear();
    ClickNeu("12");
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(AnzHGleise, 0);
    EXPECT_EQ(SymHGleise.Length(), 0);
    EXPECT_EQ(BlockTab[12].Index, 0);
    EXPECT_EQ(Editor().liBlock->count(), 0);
    EXPECT_TRUE(NameList(EditorList::liBlock).Items().empty());
    // The focus goes to the field at fault, so the operator can correct it directly.
    EXPECT_EQ(Editor().focusWidget(), F().Widget("bBeru"));
}

TEST_F(BlockPageTest, ListClickAsksBeforeDroppingInput) {
    LoadFixture();
    ShowTab("Block");
    ASSERT_EQ(Rows(Editor().liBlock), (std::vector<std::string>{"003", "007"}));
    EXPECT_EQ(Text("bNum"), "3");
    EXPECT_EQ(Text("bGleis"), "3");
    Type("bHBlock", "44");
    ASSERT_EQ(EditGeaendert, 1);

    // On No the click has to be undone: the list has already been clicked on row 1, but the
    // selection returns to row 0 and the typed 44 is still there.
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Editor().liBlock, 1);
    EXPECT_EQ(prompter_.messages.back(),
              "Daten wurden noch nicht übernommen und gehen verloren! Weiter?");
    // No is the preset answer, so confirming without reading does not lose the input.
    EXPECT_EQ(prompter_.defaults.back(), MsgResult::No);
    EXPECT_EQ(Editor().liBlock->currentRow(), 0);
    EXPECT_EQ(Text("bNum"), "3");
    EXPECT_EQ(Text("bHBlock"), "44");
    EXPECT_EQ(EditGeaendert, 1);

    prompter_.answers.push_back(MsgResult::Yes);
    ClickRow(Editor().liBlock, 1);
    EXPECT_EQ(Text("bNum"), "7");
    EXPECT_EQ(Text("bZugNr"), "4711");
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(BlockTab[3].HBlock, 0) << "the dropped input was not stored";

    // Without pending input a click shows at once.
    const std::size_t asked = prompter_.messages.size();
    // The Yes above cleared EditGeaendert, so this click finds nothing to lose and the number of
    // messages stays the same.
    ClickRow(Editor().liBlock, 0);
    EXPECT_EQ(Text("bNum"), "3");
    EXPECT_EQ(prompter_.messages.size(), asked);
}

TEST_F(BlockPageTest, NeuThenAnotherRowKeepsTheNewBlockOnNo) {
    LoadFixture();
    ShowTab("Block");
    // 005 is sorted in between 003 and 007 and becomes row 1, the row that the declined click
    // below has to return to.
    ClickNeu("5");
    ASSERT_EQ(Rows(Editor().liBlock), (std::vector<std::string>{"003", "005", "007"}));
    ASSERT_EQ(EditGeaendert, 1);
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Editor().liBlock, 2);
    EXPECT_EQ(Editor().liBlock->currentRow(), 1);
    EXPECT_EQ(Text("bNum"), "5");
    // 10 is the starting X position of a new block. The values from "Neu" exist on the page alone
    // until they are stored, so reloading the record here would lose them.
    EXPECT_EQ(Text("bXpos"), "10");
}

TEST_F(BlockPageTest, TabChangeAsksAndTheTabShowsTheStoredValues) {
    LoadFixture();
    ShowTab("Block");
    const int blockTab = Editor().cPage->currentIndex();
    Type("bGleis", "X9");
    // The tab change is refused as a whole: the index goes back to the block tab and the input
    // stays.
    prompter_.answers.push_back(MsgResult::No);
    ShowTab("Gleise");
    EXPECT_EQ(Editor().cPage->currentIndex(), blockTab);
    EXPECT_EQ(Text("bGleis"), "X9");
    EXPECT_EQ(prompter_.defaults.back(), MsgResult::No);

    prompter_.answers.push_back(MsgResult::Yes);
    ShowTab("Gleise");
    EXPECT_NE(Editor().cPage->currentIndex(), blockTab);
    EXPECT_EQ(EditGeaendert, 0);
    ShowTab("Block");
    EXPECT_EQ(Text("bGleis"), "3") << "showing the tab fills it from the record";
}

TEST_F(BlockPageTest, ABadFieldStoresNothingAndMovesNoSymbol) {
    LoadFixture();
    ShowTab("Block");
    ClickRow(Editor().liBlock, 1); // block 7
    ASSERT_EQ(Text("bNum"), "7");
    // Each case spoils one field. 40000 does not fit the 16-bit LenB, whose limit is 32767; the
    // detail views end at 8 and the overviews at 5, so 9 and 6 are one too high.
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"bLenB", "40000", "Fehler bei Bereichsprüfung"},
        {"bStat", "abc", "'abc' ist kein gültiger ganzzahliger Wert"},
        {"bLupe", "9", "Fehler bei Bereichsprüfung"},
        {"bBeru", "6", "Fehler bei Bereichsprüfung"},
    };
    for (const Case& c : cases) {
        // A copy of the whole record, so that the byte comparison below notices a change in any
        // member and not just in the typed ones.
        const TvarexBlock before = BlockTab[7];
        THauptgleis& d = SymHGleise.At(BlockTab[7].Index - 1);
        TControlHost* view = d.Parent();
        Type("bHBlock", "12"); // stored first, when the page is good
        Type("bLupe", "4");
        Type("bGleis", "Neu");
        // Typed last, so that in the bLupe case the 9 replaces the valid 4 from above.
        Type(c.field, c.text);
        prompter_.messages.clear();
        ClickStore();
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{c.message}) << c.field;
        EXPECT_EQ(std::memcmp(&before, &BlockTab[7], sizeof before), 0) << c.field;
        // Neither view nor label may change: the symbol is touched only after the whole page has
        // been read without error.
        EXPECT_EQ(d.Parent(), view) << c.field;
        EXPECT_EQ(d.Bezeichnung, "7") << c.field;
        EXPECT_EQ(Editor().focusWidget(), F().Widget(c.field)) << c.field;
        EXPECT_EQ(EditGeaendert, 1) << c.field;
        ClickRow(Editor().liBlock, 0); // Yes (the default answer): drop the input
        // Going to the other row and back reloads block 7 from its record, so the next case starts
        // from a clean page.
        ClickRow(Editor().liBlock, 1);
    }
}

TEST_F(BlockPageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture();
    ShowTab("Block");
    // The fixed seed gives the same records in every run, so a failing round can be repeated.
    std::mt19937 random(2815);
    auto word = [&] { return static_cast<std::int16_t>(random() & 0xFFFF); };
    for (int round = 0; round < 12; ++round) {
        TvarexBlock r;
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        // Filling each byte also gives the characters behind a text's length a known content, so
        // the comparison shows whether storing disturbs them.
        for (std::size_t i = 0; i < sizeof r; ++i) {
            bytes[i] = static_cast<unsigned char>(random());
        }
        for (std::int16_t* f :
             {&r.HBlock,  &r.Tast,   &r.BLed,     &r.FLed,    &r.vKorrV,  &r.vKorrR,  &r.GLen,
              &r.HPv,     &r.HPr,    &r.BPv,      &r.BPr,     &r.Zug,     &r.Xpos,    &r.Ypos,
              &r.Len,     &r.XposB,  &r.YposB,    &r.LenB,    &r.Stat,    &r.ZugStat, &r.SigV,
              &r.SigR,    &r.RiSig,  &r.FstStart, &r.FstZiel, &r.AusFstV, &r.AusFstR, &r.SAwFstV,
              &r.SAwFstR, &r.HBzug,  &r.ZugRi,    &r.ZugVor,  &r.HPvK,    &r.HPrK,    &r.BPvK,
              &r.BPrK,    &r.FaFstV, &r.FaFstR,   &r.SFaFstV, &r.SFaFstR, &r.FaPause, &r.AltBlk,
              &r.VmaxV,   &r.VmaxR,  &r.ZugParken}) {
            *f = word();
        }
        // Round 0 pins both ends of the 16-bit range, which random values would hardly hit.
        r.HBlock = round == 0 ? -32768 : r.HBlock;
        r.Tast = round == 0 ? 32767 : r.Tast;
        r.Num = 7;
        // Number and index must stay those of the real block, since storing finds the symbol
        // through Index; a random value would lead outside the array.
        r.Index = BlockTab[7].Index;
        // The views stay within what the page accepts, 0 to 8 and 0 to 5; anything else would be
        // refused instead of stored.
        r.Lupe = static_cast<std::int16_t>(random() % 9);
        r.Beru = static_cast<std::int16_t>(random() % 6);
        // Shapes 0 to 2 only: shape 3 forces NoZNr on, and the record would not come back
        // unchanged.
        r.Typ = static_cast<std::int16_t>(round % 3);
        // Flags are limited to 0 and 1, the two states a check box can give back.
        for (std::uint8_t* flag : {&r.KUvs, &r.VsM, &r.Invert, &r.ZFMvo, &r.ZFMru, &r.Simple,
                                   &r.NoZNr, &r.ZielFrei, &r.ZPark}) {
            *flag = static_cast<std::uint8_t>(random() & 1);
        }
        // Texts of every length up to the capacity, of any byte.
        r.Bereich.len = static_cast<std::uint8_t>(random() % 4);
        r.Gleis.len = static_cast<std::uint8_t>(random() % 7);
        r.ZugNr.len = round == 1 ? 6 : static_cast<std::uint8_t>(random() % 7);
        if (round == 1) {
            // Six bytes above 0x7F at full length: they have to survive the conversion into the
            // widget's Unicode text and back.
            std::memcpy(r.ZugNr.chars, "\xC4\xD6\xDC\x80\x81\xFF", 6);
        }
        BlockTab[7] = r;
        // The record was replaced behind the page's back, so the row is left and chosen again to
        // load it.
        ClickRow(Editor().liBlock, 0);
        ClickRow(Editor().liBlock, 1);
        ASSERT_EQ(Text("bNum"), "7");
        ClickStore();
        // messages.front() is evaluated only when the check fails, that is when there is a
        // message; on an empty list it is not reached.
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &BlockTab[7], sizeof r), 0) << round;
        EXPECT_EQ(EditGeaendert, 0);

        // Every field the page stores goes into its own member: the record changed behind the
        // page (except the run-time fields, which the page leaves alone) takes the page's
        // values again.
        TvarexBlock& changed = BlockTab[7];
        // The ten 16-bit members missing here compared with the list above are the run-time ones,
        // such as Zug, Stat and FstStart. An exclusive-or with a constant other than zero changes
        // every value, so a field that is not stored again is bound to show.
        for (std::int16_t* f :
             {&changed.HBlock,  &changed.Tast,    &changed.BLed,    &changed.FLed,
              &changed.vKorrV,  &changed.vKorrR,  &changed.GLen,    &changed.HPv,
              &changed.HPr,     &changed.BPv,     &changed.BPr,     &changed.Xpos,
              &changed.Ypos,    &changed.Len,     &changed.XposB,   &changed.YposB,
              &changed.LenB,    &changed.SigV,    &changed.SigR,    &changed.AusFstV,
              &changed.AusFstR, &changed.SAwFstV, &changed.SAwFstR, &changed.HPvK,
              &changed.HPrK,    &changed.BPvK,    &changed.BPrK,    &changed.FaFstV,
              &changed.FaFstR,  &changed.SFaFstV, &changed.SFaFstR, &changed.FaPause,
              &changed.AltBlk,  &changed.VmaxV,   &changed.VmaxR}) {
            *f = static_cast<std::int16_t>(*f ^ 0x2A5);
        }
        // Adding one and wrapping gives a different value that is still in range, for example view
        // 8 becomes 0.
        changed.Lupe = static_cast<std::int16_t>((changed.Lupe + 1) % 9);
        changed.Beru = static_cast<std::int16_t>((changed.Beru + 1) % 6);
        changed.Typ = static_cast<std::int16_t>((changed.Typ + 1) % 3);
        // VsM, ZFMvo and ZFMru are left out, being run-time flags.
        for (std::uint8_t* flag : {&changed.KUvs, &changed.Invert, &changed.Simple, &changed.NoZNr,
                                   &changed.ZielFrei, &changed.ZPark}) {
            *flag = static_cast<std::uint8_t>(*flag ^ 1);
        }
        // Other characters in place; the bytes behind the length stay.
        test::FlipChars(changed.Bereich);
        test::FlipChars(changed.Gleis);
        test::FlipChars(changed.ZugNr);
        // Nothing was typed since the last store and EditGeaendert is 0, yet the button writes the
        // page's values. Two fields that were swapped in both reading and writing would pass the
        // first comparison but fail this one.
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &BlockTab[7], sizeof r), 0) << round;
    }
}

TEST_F(BlockPageTest, StoringDuringOperationKeepsWhatTheControlThreadSet) {
    LoadFixture();
    ShowTab("Block");
    ClickRow(Editor().liBlock, 1); // block 7: train 5, state 3, route 4 set from it
    ASSERT_EQ(Text("bZug"), "5");
    Type("bHBlock", "2");
    Type("bZugVor", "8"); // a run-time field the operator changed

    // Meanwhile the control thread moves the train on.
    std::thread control([] {
        // The control thread changes the record under the layout lock. It is joined before the
        // store, so the order is fixed: the page was filled first, then the record changed, then
        // the page is stored.
        LayoutGuard guard(LayoutLock());
        BlockTab[7].Zug = 0;
        BlockTab[7].Stat = 0;
        BlockTab[7].FstStart = -1;
        BlockTab[7].ZFMvo = 1;
        BlockTab[7].ZugVor = 3;
    });
    control.join();

    // The page still shows train 5 and state 3. Writing these back would return a train to the
    // block that has already left it.
    ClickStore();
    const TvarexBlock& r = BlockTab[7];
    EXPECT_EQ(r.HBlock, 2);
    // Both sides changed this field: the control thread set 3, the operator typed 8. The page's
    // value wins, because it differs from what the page was filled with.
    EXPECT_EQ(r.ZugVor, 8) << "changed on the page: stored";
    EXPECT_EQ(r.Zug, 0);
    EXPECT_EQ(r.Stat, 0);
    EXPECT_EQ(r.FstStart, -1);
    EXPECT_EQ(r.ZFMvo, 1);
    EXPECT_EQ(SymHGleise.At(r.Index - 1).Status, 0) << "the symbol follows the record";
}

TEST_F(BlockPageTest, StoringPlacesTheSymbolsAndForcesNoZNrForShape3) {
    LoadFixture();
    ShowTab("Block");
    ClickRow(Editor().liBlock, 1); // block 7 on detail view 1
    THauptgleis& d = SymHGleise.At(BlockTab[7].Index - 1);
    ASSERT_EQ(d.Parent(), &windows_.lupen[1]);
    Type("bLupe", "4");
    Type("bXpos", "200");
    // Shape 3 is drawn vertically and has two effects checked below: the symbol is placed around X
    // instead of starting at it, 200 less 6 giving 194, and NoZNr is set in both the check box and
    // the record although nobody touched it.
    Type("bTyp", "3");
    Type("bGleis", "Süd");
    ClickStore();
    EXPECT_EQ(d.Parent(), &windows_.lupen[4]);
    EXPECT_EQ(d.Left(), 194) << "vertical: centred on X";
    EXPECT_EQ(d.Bezeichnung, "Süd");
    // The literal is split because a hex escape takes in all hex digits that follow, and the d
    // would be read as part of it. The record holds the ü as a single byte.
    EXPECT_EQ(BlockTab[7].Gleis, "S\xFC"
                                 "d");
    EXPECT_TRUE(F().Flag("bNoZNr")->isChecked());
    EXPECT_EQ(BlockTab[7].NoZNr, 1);
    EXPECT_EQ(EditGeaendert, 0);
    // Storing again without a change leaves the symbol where it is.
    const std::size_t insertions = windows_.insertions.size();
    ClickStore();
    EXPECT_EQ(windows_.insertions.size(), insertions);
}

TEST_F(BlockPageTest, NothingIsStoredForABlockThatIsGone) {
    LoadFixture();
    ShowTab("Block");
    CloseAll();
    // With no blocks left the page shows its defaults, and these include the number 1 although no
    // such block exists.
    EXPECT_EQ(Text("bNum"), "1");
    EXPECT_EQ(Text("bIndex"), "1");
    EXPECT_EQ(Text("bXpos"), "10");
    EXPECT_FALSE(Page().btnBlockEdit->isEnabled());
    // Block 1 is the record to watch: a store that trusted the number on the page would write
    // there.
    const TvarexBlock before = BlockTab[1];
    Type("bHBlock", "9");
    // The keyboard nudging stores through the same routine.
    EXPECT_FALSE(Page().StorePage());
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
    EXPECT_EQ(std::memcmp(&before, &BlockTab[1], sizeof before), 0);
}

} // namespace
} // namespace varex
