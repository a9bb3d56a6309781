// The editor window's key preview ("Edit-Modus" nudging the symbol of the page shown) and the
// input hints in status panel 0, through the widgets.
#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "editor/page_block.h"
#include "editor/page_train.h"
#include "editor/page_turnout.h"
#include "page_test_env.h"
#include "platform/convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <map>

namespace varex {
namespace {

using test::PageTest;

// Counts the key presses that reach a widget.
class KeySpy : public QObject {
public:
    // The spy is not owned by the widget: tests keep it on the stack, and Qt drops the filter when
    // the spy is destroyed.
    explicit KeySpy(QWidget* w) { w->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Releases are not counted, so one keyClick adds 1. A click with Shift can add 2, because
        // QTest sends the Shift key as a press of its own.
        if (event->type() == QEvent::KeyPress) {
            ++presses;
        }
        // False lets the event go on to the widget, so counting does not change what the key does
        // there, such as moving a caret.
        return false;
    }
};

// Fixture for the key and hint tests. The usual order is ShowTab, then ShowView, then Press:
// ShowView reads the fields of the page shown, and Press looks its field up on that same page.
class KeysTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        LoadFixture();
        // Focus events are delivered only in an active window. Without this wait, setFocus would
        // not bring up the hints and the tests would depend on timing. A failed ASSERT here keeps
        // the test body from running.
        Editor().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor()));
    }
    // Looked up anew on each call, because the page changes with the tab. A reference taken before
    // ShowTab still means the earlier page.
    vedit::TElementPage& Current() {
        vedit::TElementPage* page = Editor().CurrentElementPage();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    std::string Panel0() {
        return Editor().findChild<QLabel*>("StatBar0")->text().toUtf8().toStdString();
    }
    // Every field's text of the page shown.
    std::map<std::string, std::string> Texts() {
        // Comparing the whole map, not one field, also catches a key that changes a second field
        // by mistake.
        std::map<std::string, std::string> texts;
        for (const vedit::FieldSpec& f : Current().Fields().Fields()) {
            texts[f.control] = Current().Fields().Text(f.control);
        }
        return texts;
    }
    // The main window shows the page's detail view, or its area overview.
    void ShowView(const char* lupe, const char* beru, bool detail) {
        const int l = StrToInt(Current().Fields().Text(lupe));
        const int b = beru == nullptr ? 0 : StrToInt(Current().Fields().Text(beru));
        // The detail view is coded as the Lupe number itself and the overview as 10 plus the area:
        // Lupe 3 gives 3, area 2 gives 12. A page without an area field passes null for beru and
        // gets 10.
        main_.shownView = detail ? l : 10 + b;
    }
    // The first input field of the page shown that is typed into.
    QWidget* FirstInput() {
        for (const vedit::FieldSpec& f : Current().Fields().Fields()) {
            // Check boxes are left out because they take no typed text and show no hint, and
            // callers need a field that reacts to keys or has a hint.
            if (f.role == vedit::FieldRole::Input && f.field.kind != vedit::FieldKind::Flag) {
                return Current().Fields().Widget(f.control);
            }
        }
        ADD_FAILURE() << "no input field";
        return nullptr;
    }
    // A key pressed in a field of the page shown.
    void Press(const char* field, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // ASSERT leaves only this helper, not the calling test, which then goes on to its own
        // checks.
        QWidget* w = Current().Fields().Widget(field);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QTest::keyClick(w, key, modifiers);
    }
};

// Runs one key per row and expects exactly one field to change by one. Left, Up and PageUp step by
// -1, Right, Down and PageDown by +1. The view shown and Shift choose the field: on Gleise, Down
// moves gPosY1 and Shift+Down gPosY2.
TEST_F(KeysTest, EditModusNudgesTheFieldOfTheViewShownAndStores) {
    struct Case {
        const char* tab;
        const char* lupe;
        // Null for the Melder page, whose detail and overview rows name fields without a separate
        // overview set.
        const char* beru;
        bool detail; // the detail view is shown, else the area overview
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* field;
        int step;
    };
    // A default-constructed QFlags is empty, which means no modifier.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Case cases[] = {
        {"Block", "bLupe", "bBeru", true, Qt::Key_Right, none, "bXpos", 1},
        {"Block", "bLupe", "bBeru", false, Qt::Key_Right, none, "bXposB", 1},
        {"Block", "bLupe", "bBeru", true, Qt::Key_PageDown, shift, "bLen", 1},
        {"Block", "bLupe", "bBeru", false, Qt::Key_Up, none, "bYposB", -1},
        {"Gleise", "gLupe", "gBeru", true, Qt::Key_PageUp, none, "gLen1", -1},
        {"Gleise", "gLupe", "gBeru", false, Qt::Key_PageUp, shift, "gLenB", -1},
        {"Gleise", "gLupe", "gBeru", true, Qt::Key_Down, none, "gPosY1", 1},
        {"Gleise", "gLupe", "gBeru", true, Qt::Key_Down, shift, "gPosY2", 1},
        {"Weiche", "wLupe", "wBeru", true, Qt::Key_Left, none, "wPosX", -1},
        {"Weiche", "wLupe", "wBeru", true, Qt::Key_Left, shift, "wLenM", -1},
        {"Weiche", "wLupe", "wBeru", false, Qt::Key_Up, shift, "wPosHB", -1},
        {"Weiche", "wLupe", "wBeru", false, Qt::Key_PageDown, shift, "wLenAB", 1},
        // Shift with another modifier counts as without Shift.
        {"Weiche", "wLupe", "wBeru", true, Qt::Key_Left, shift | Qt::ControlModifier, "wPosX", -1},
        {"Melder", "mtLupe", nullptr, true, Qt::Key_Right, none, "mtPosX", 1},
        {"Melder", "mtLupe", nullptr, false, Qt::Key_Down, shift, "mtPosY", 1},
        {"Signal", "sLupe", "sBeru", true, Qt::Key_Right, shift, "sLen", 1},
        {"Signal", "sLupe", "sBeru", false, Qt::Key_Down, none, "sPosYB", 1},
        {"Bahnübg.", "uLupe", "uBeru", false, Qt::Key_Down, shift, "uLenMB", 1},
        {"Bahnübg.", "uLupe", "uBeru", true, Qt::Key_Left, none, "uPosX", -1},
        {"Sonstiges", "oLupe", "oBeru", true, Qt::Key_Right, shift, "oLen", 1},
        {"Sonstiges", "oLupe", "oBeru", false, Qt::Key_Up, shift, "oPosYB", -1},
        {"Eingl.Str.", "eLupe", "eBeru", false, Qt::Key_Up, none, "ePosYB", -1},
        {"Eingl.Str.", "eLupe", "eBeru", true, Qt::Key_Right, shift, "ePosX", 1},
    };
    Editor().aEdit->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " " + c.field);
        ShowTab(QString::fromUtf8(c.tab));
        prompter_.messages.clear(); // leaving the configuration page asks to save it
        ShowView(c.lupe, c.beru, c.detail);
        // Taken after ShowTab and before the key, then changed in one entry only: a field reading
        // 120 with step -1 must read 119, and every other text must stay as it was.
        std::map<std::string, std::string> expected = Texts();
        expected[c.field] = IntToStr(StrToInt(expected[c.field]) + c.step);
        // The key reaches the editor wherever the focus is on the page.
        Press(c.lupe, c.key, c.modifiers);
        EXPECT_EQ(Texts(), expected);
        EXPECT_EQ(EditGeaendert, 0); // stored
        EXPECT_TRUE(player_.played.empty());
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{});
        // The page shown again from its record holds the nudged value.
        Current().SheetShown();
        EXPECT_EQ(Current().Fields().Text(c.field), expected[c.field]);
    }
}

// Looks at the tables behind the page instead of its texts. The detail view changes Xpos and the
// overview XposB, so one Right and then two Lefts leave x + 1 and xB - 2.
TEST_F(KeysTest, TheRecordFollowsTheNudge) {
    Editor().aEdit->setChecked(true);
    ShowTab("Block");
    // The page's own number is the index of its record, so the test does not depend on which block
    // is shown first.
    const int n = StrToInt(Current().Fields().Text("bNum"));
    ShowView("bLupe", "bBeru", true);
    const int x = BlockTab[n].Xpos;
    const int xB = BlockTab[n].XposB;
    Press("bBereich", Qt::Key_Right);
    EXPECT_EQ(BlockTab[n].Xpos, x + 1);
    EXPECT_EQ(BlockTab[n].XposB, xB);
    ShowView("bLupe", "bBeru", false);
    Press("bBereich", Qt::Key_Left);
    Press("bBereich", Qt::Key_Left);
    EXPECT_EQ(BlockTab[n].Xpos, x + 1);
    EXPECT_EQ(BlockTab[n].XposB, xB - 2);

    // No lower limit: a position of 0 becomes -1.
    ShowTab("Weiche");
    Current().Fields().SetText("wPosY", "0");
    // Storing first puts 0 into the record, so the -1 read below can come only from the key.
    ASSERT_TRUE(Current().StorePage());
    // Needed again after the tab change, since shownView still holds the value worked out from the
    // block page's fields.
    ShowView("wLupe", "wBeru", true);
    Press("wPosY", Qt::Key_Up);
    EXPECT_EQ(WeichenTab[12].PosY, -1);
    const int lenM = WeichenTab[12].LenM;
    Press("wPosY", Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(WeichenTab[12].LenM, lenM - 1);
    EXPECT_EQ(WeichenTab[12].PosX, StrToInt(Current().Fields().Text("wPosX")));
}

// With edit mode on but another view shown, no field may change and each key sounds once, whether
// it is consumed or passed on.
TEST_F(KeysTest, NeitherViewShownSoundsOnEveryKeyAndKeepsTheCaret) {
    Editor().aEdit->setChecked(true);
    ShowTab("Block");
    main_.shownView = 15;
    // View 15 would be the overview of area 5 or, read as a detail view, Lupe 15. These two checks
    // make sure that the block shown matches neither.
    ASSERT_NE(StrToInt(Current().Fields().Text("bLupe")), 15);
    ASSERT_NE(StrToInt(Current().Fields().Text("bBeru")), 5);
    const std::map<std::string, std::string> before = Texts();
    auto* area = Current().Fields().TextField("bBereich");
    KeySpy spy(area);
    area->setFocus();
    // From position 1 a Left that got through would move the caret to 0, so a caret still at 1
    // shows the key was consumed.
    area->setCursorPosition(1);
    // Arrows and the main keyboard's plus and minus are consumed; other keys pass on.
    QTest::keyClick(area, Qt::Key_Left);
    QTest::keyClick(area, Qt::Key_Down);
    QTest::keyClick(area, Qt::Key_Minus);
    EXPECT_EQ(spy.presses, 0);
    EXPECT_EQ(area->cursorPosition(), 1);
    EXPECT_EQ(Texts(), before);
    // The keypad's minus differs from the main one only by this modifier, and it passes on. Texts
    // are compared before this point because these two keys reach the field.
    QTest::keyClick(area, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(area, Qt::Key_X);
    EXPECT_EQ(spy.presses, 2);
    // Three consumed keys and two passed on make five sounds.
    EXPECT_EQ(player_.played.size(), 5U);
    for (const std::string& sound : player_.played) {
        EXPECT_EQ(sound, "abgw.wav");
    }
}

// First edit mode is off while a matching view is shown, then it is on for pages without a key
// preview. In both cases the keys must reach the field and no sound may play.
TEST_F(KeysTest, KeysPassOnWithoutEditModusAndOnOtherPages) {
    ShowTab("Block");
    ShowView("bLupe", "bBeru", true);
    const std::map<std::string, std::string> before = Texts();
    auto* area = Current().Fields().TextField("bBereich");
    KeySpy spy(area);
    area->setFocus();
    // Right has to move the caret from 1 to 2, so the fixture's bBereich text needs at least two
    // characters.
    area->setCursorPosition(1);
    QTest::keyClick(area, Qt::Key_Right);
    EXPECT_EQ(spy.presses, 1);
    EXPECT_EQ(area->cursorPosition(), 2);
    EXPECT_EQ(Texts(), before);

    Editor().aEdit->setChecked(true);
    // On the block page this view would make every key sound, so silence below shows that these
    // pages are left out altogether.
    main_.shownView = 15;
    for (const char* tab : {"Strasse", "Zug", "Tasten", "Stellpult"}) {
        SCOPED_TRACE(tab);
        ShowTab(tab);
        QWidget* field = FirstInput();
        ASSERT_NE(field, nullptr);
        // A new spy for each page, so its count starts at 0.
        KeySpy other(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_PageUp);
        EXPECT_EQ(other.presses, 2);
    }
    EXPECT_TRUE(player_.played.empty());
}

// PageUp and Shift+PageDown have no field in the signal's detail view, yet they do not reach the
// widget. As the right view is shown, there is no sound either.
TEST_F(KeysTest, KeysTheTableLeavesFreeAreConsumed) {
    Editor().aEdit->setChecked(true);
    ShowTab("Signal");
    ShowView("sLupe", "sBeru", true);
    const std::map<std::string, std::string> before = Texts();
    QWidget* field = Current().Fields().Widget("sLupe");
    KeySpy spy(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_PageUp);
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(spy.presses, 2); // the Shift key itself and F5 pass on
    EXPECT_EQ(Texts(), before);
    EXPECT_TRUE(player_.played.empty());
}

// Even with the view matching bLupe, a page without an element changes nothing and answers the one
// key with one sound.
TEST_F(KeysTest, APageWithoutElementNudgesNothing) {
    CloseAll();
    Editor().aEdit->setChecked(true);
    ShowTab("Block");
    // The disabled button confirms that the page really has no element; otherwise the key would be
    // a normal nudge.
    ASSERT_FALSE(Editor().Button(EditorButton::btnBlockEdit)->isEnabled());
    ShowView("bLupe", "bBeru", true);
    const std::map<std::string, std::string> before = Texts();
    Press("bXpos", Qt::Key_Right);
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
}

TEST_F(KeysTest, EnteringAFieldShowsItsHintOverTheCardCounts) {
    // Set by hand so the expected ranges do not depend on the fixture. Five in aBlockK give
    // buttons 1-20, four for each; three in aLed1K, the only Led count above 0, go with 1-96.
    Editor().aBlockK->setValue(5);
    Editor().aHBlockK->setValue(1);
    Editor().aTas1K->setValue(2);
    Editor().aTas2K->setValue(0);
    Editor().aLed1K->setValue(3);
    Editor().aLed2K->setValue(0);
    Editor().aLed3K->setValue(0);
    ShowTab("Block");
    vedit::TFieldPage& f = Current().Fields();
    f.Widget("bTast")->setFocus();
    EXPECT_EQ(Panel0(), " Taster von 1-20, 257-260, 1001-1064 oder 0");
    f.Widget("bBLed")->setFocus();
    EXPECT_EQ(Panel0(), " Led von 1-96 oder 0");
    f.Widget("bSigV")->setFocus();
    EXPECT_EQ(Panel0(), " Signal von 0 - 2 oder -1 (kein Signal)");
    f.Widget("bLupe")->setFocus();
    EXPECT_EQ(Panel0(), " Lupe von 0 - " + std::to_string(Editor().aLupe->value()));
    // A check box, the list and a button need no hint.
    f.Widget("bInvert")->setFocus();
    EXPECT_EQ(Panel0(), "");
    // A field with a hint is entered before each widget without one, so that the empty panel shows
    // a hint being removed.
    f.Widget("bFaFstV")->setFocus();
    EXPECT_EQ(Panel0(), " Fahrstr. von 0 - 1 oder -1 (keine Fst)");
    Editor().liBlock->setFocus();
    EXPECT_EQ(Panel0(), "");
    f.Widget("bHPv")->setFocus();
    Editor().Button(EditorButton::btnBlockEdit)->setFocus();
    EXPECT_EQ(Panel0(), "");
    // Storing empties it.
    f.Widget("bHPv")->setFocus();
    EXPECT_EQ(Panel0(), " Melder von 1 - " + std::to_string(Varex().MelderAnzahl.load()));
    ASSERT_TRUE(Current().StorePage());
    EXPECT_EQ(Panel0(), "");

    // A card count changed: the next hint follows it.
    Editor().aBlockK->setValue(1);
    // The hint is worked out on entry: with aBlockK at 1 the first range shrinks from 1-20 to 1-4,
    // while the other two stay.
    f.Widget("bTast")->setFocus();
    EXPECT_EQ(Panel0(), " Taster von 1-4, 257-260, 1001-1064 oder 0");
}

// These widgets are reached as members of the window or page, not by name through Fields().
TEST_F(KeysTest, ThePagesOwnFieldsShowTheirHints) {
    ShowTab("Zug");
    Editor().TrainPage().zNum->setFocus();
    EXPECT_EQ(Panel0(), " Fahrreglernummern 1 - 400");
    ShowTab("Weiche");
    Editor().wPause->setFocus();
    EXPECT_EQ(Panel0(), " Es sind Werte von 200 - 5000 ms möglich");
    Editor().wImpuls->setFocus();
    EXPECT_EQ(Panel0(), " Es sind Werte von 50 - 5000 ms möglich");
}

// Leaving a field and leaving a page are tested apart. Signal serves as the counterexample: its
// hint survives the change to Zug.
TEST_F(KeysTest, LeavingTheBlockTrackAndTurnoutPagesEmptiesTheHint) {
    // Entering the page control empties it.
    ShowTab("Signal");
    Current().Fields().Widget("sTyp")->setFocus();
    EXPECT_EQ(Panel0(), " Es sind Typen von 0 - 9 möglich");
    Editor().cPage->tabBar()->setFocus();
    EXPECT_EQ(Panel0(), "");
    // With the focus elsewhere, only leaving these three pages empties it.
    for (const char* tab : {"Signal", "Block", "Gleise", "Weiche"}) {
        SCOPED_TRACE(tab);
        ShowTab(tab);
        FirstInput()->setFocus();
        const std::string hint = Panel0();
        // An empty hint here would make the comparison after the tab change prove nothing.
        EXPECT_NE(hint, "");
        // Without focus, no widget is left or entered by the tab change itself, so an emptied
        // panel comes from leaving the page.
        QApplication::focusWidget()->clearFocus();
        ShowTab("Zug");
        EXPECT_EQ(Panel0(), std::string(tab) == "Signal" ? hint : "");
    }
}

} // namespace
} // namespace varex
