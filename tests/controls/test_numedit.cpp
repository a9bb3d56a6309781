#include "controls/numedit.h"
#include "fake_prompter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varex;

namespace {

struct NumEdit : ::testing::Test {
    void Enter() { Enter(e); }
    void Leave() { Leave(e); }
    static void Enter(TNumEdit& f) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&f, &in);
    }
    static void Leave(TNumEdit& f) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&f, &out);
    }
    // Enters the field, replaces its text by typing and leaves it.
    static std::string TypeAndLeave(TNumEdit& f, const char* typed) {
        Enter(f);
        f.clear();
        QTest::keyClicks(&f, typed);
        Leave(f);
        return f.Text();
    }
    std::string TypeAndLeave(const char* typed) { return TypeAndLeave(e, typed); }
    test::RecordingPrompter prompter;
    test::BeepCounter beeps;
    TNumEdit e;
};

} // namespace

TEST_F(NumEdit, LeavingNormalisesByPatternAndRange) {
    struct Case {
        const char* mask;
        double min;
        double max;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"###0", 50, 0, "", "50"},
        {"###0", 0, 0, "", "0"},
        {"#", 1, 0, "", "1"},
        {"###0", 50, 5000, "5000", "5000"},
        {"###0", 50, 5000, "50", "50"},
        {"###0", 0, 0, "-7", "-7"},
        {"#", 0, 2, "9999", "9999"}, // a one-character pattern: no formatting, no range
        {"###0", 0, 0, "2.800", "2800"},
        {"###0", 0, 0, "12,0", "12"},
        {"##0", 0, 0, "007", "7"},
        {"##0", 0, 400, "+400", "400"},
    };
    for (const Case& c : cases) {
        TNumEdit f;
        f.SetMaskEdit(c.mask);
        f.SetMin(c.min);
        f.SetMax(c.max);
        EXPECT_EQ(TypeAndLeave(f, c.typed), c.expected) << c.mask << " '" << c.typed << "'";
        EXPECT_FALSE(f.Focused());
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(beeps.count, 0);
}

// A typed value that leaving would change (cut to the range, rounded to the pattern) is
// refused instead: the message says why, the text stays as typed, the field keeps its focused
// state and OnExit does not fire, so nothing reads the value.
TEST_F(NumEdit, TypedValueTheFieldCannotTakeIsRefused) {
    struct Case {
        const char* mask;
        double min;
        double max;
        const char* typed;
        const char* message;
        const char* ok; // a text it takes
    };
    const Case cases[] = {
        {"###0", 0, 400, "1001", "'1001' liegt nicht im zulässigen Bereich von 0 bis 400.", "30"},
        {"###0", 50, 5000, "6000", "'6000' liegt nicht im zulässigen Bereich von 50 bis 5000.",
         "50"},
        {"###0", 50, 5000, "10", "'10' liegt nicht im zulässigen Bereich von 50 bis 5000.", "50"},
        {"##0", -30, 30, "-31", "'-31' liegt nicht im zulässigen Bereich von -30 bis 30.", "30"},
        {"###0", 0, 400, "1.001", "'1.001' liegt nicht im zulässigen Bereich von 0 bis 400.", "30"},
        // One bound 0, the other not: the range applies, with 0 as that bound.
        {"###0", 0, 100, "-5", "'-5' liegt nicht im zulässigen Bereich von 0 bis 100.", "30"},
        {"###0", 0, 0, "12,6", "'12,6' ist keine ganze Zahl.", "30"},
        {"###0", 0, 0, "1-2", "'1-2' ist kein gültiger Gleitkommawert", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        TNumEdit f;
        f.SetMaskEdit(c.mask);
        f.SetMin(c.min);
        f.SetMax(c.max);
        int exits = 0;
        f.OnExit = [&](QObject*) { ++exits; };
        EXPECT_EQ(TypeAndLeave(f, c.typed), c.typed);
        EXPECT_EQ(f.Refusal(), c.message);
        EXPECT_EQ(prompter.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(f.Focused());
        EXPECT_EQ(exits, 0);
        // Put right, the field is left as usual.
        EXPECT_EQ(TypeAndLeave(f, c.ok), c.ok);
        EXPECT_EQ(f.Refusal(), "");
        EXPECT_FALSE(f.Focused());
        EXPECT_EQ(exits, 1);
    }
}

// What the program set is normalised as the pattern and range say, without a message: only
// the user's typing is refused.
TEST_F(NumEdit, TextSetByTheProgramIsStillKeptWithinTheRange) {
    e.SetMaskEdit("###0");
    e.SetMin(50);
    e.SetMax(5000);
    e.SetText("6000");
    EXPECT_EQ(e.Refusal(), "");
    Enter();
    Leave();
    EXPECT_EQ(e.Text(), "5000");
    e.SetText("10");
    Enter();
    Leave();
    EXPECT_EQ(e.Text(), "50");
    EXPECT_TRUE(prompter.messages.empty());
}

// Another window or a popup taking the focus does not leave the field: nothing is normalised,
// refused or reported until the focus moves on inside the window.
TEST_F(NumEdit, AnotherWindowTakingTheFocusDoesNotLeaveTheField) {
    e.SetMaskEdit("###0");
    e.SetMax(400);
    int exits = 0;
    e.OnExit = [&](QObject*) { ++exits; };
    Enter();
    QTest::keyClicks(&e, "1001");
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&e, &out);
        EXPECT_TRUE(e.Focused());
        EXPECT_EQ(e.Text(), "1001");
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(exits, 0);
    Leave();
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// In a shown window the focus goes back to a refused field once the message is closed.
TEST_F(NumEdit, RefusedFieldTakesTheFocusBack) {
    QWidget window;
    auto* f = new TNumEdit(&window);
    auto* other = new TNumEdit(&window);
    other->move(0, 40);
    f->SetMaskEdit("###0");
    f->SetMax(400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    f->setFocus();
    QTest::keyClicks(f, "1001");
    other->setFocus();
    ASSERT_EQ(prompter.messages.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->hasFocus());
    EXPECT_EQ(f->Text(), "1001");
}

TEST_F(NumEdit, KeyFilter) {
    e.SetMaskEdit("###0");
    Enter();
    QTest::keyClicks(&e, "1a2");
    EXPECT_EQ(e.Text(), "12");
    EXPECT_EQ(beeps.count, 1);
    QTest::keyClicks(&e, ",5,6");
    EXPECT_EQ(e.Text(), "12,56");
    EXPECT_EQ(beeps.count, 2); // the second decimal comma
    e.clear();
    QTest::keyClicks(&e, "--1.0+");
    EXPECT_EQ(e.Text(), "--1.0+"); // signs and thousands points pass anywhere
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.Text(), "--1.0");
    EXPECT_EQ(beeps.count, 2);
}

TEST_F(NumEdit, KeyPressHandlerSeesEveryKeyFirst) {
    std::u32string seen;
    e.OnKeyPress = [&](QObject* sender, char32_t& key) {
        EXPECT_EQ(sender, &e);
        seen += key;
        if (key == U'x') {
            key = U'9'; // a handler may turn a key into another
        }
    };
    QTest::keyClicks(&e, "1qx");
    EXPECT_EQ(seen, U"1qx");
    EXPECT_EQ(e.Text(), "19");
    EXPECT_EQ(beeps.count, 1);
}

TEST_F(NumEdit, MaskAcceptance) {
    e.SetMaskEdit("##0");
    for (const char* refused : {"0", "##0", "0,0,0", "#a0", ""}) {
        e.SetMaskEdit(refused);
        EXPECT_EQ(e.MaskEdit(), "##0") << refused;
    }
    e.SetMaskEdit("#.##0,00");
    EXPECT_EQ(e.MaskEdit(), "#.##0,00");
}

TEST_F(NumEdit, SetTextReformatsWhileNotFocused) {
    e.SetMaskEdit("##0");
    std::vector<std::string> changes;
    e.OnChange = [&](QObject*) { changes.push_back(e.Text()); };
    e.SetText("7");
    EXPECT_EQ(e.Text(), "7");
    e.SetText("7,6");
    EXPECT_EQ(e.Text(), "8");
    EXPECT_EQ(changes, (std::vector<std::string>{"7", "8"}));
    // while focused the text is left as written
    Enter();
    e.SetText("7,6");
    EXPECT_EQ(e.Text(), "7,6");
    // a one-character pattern never reformats
    Leave();
    e.SetMaskEdit("#");
    EXPECT_EQ(e.MaskEdit(), "##0"); // one character: ignored
    TNumEdit plain;
    plain.SetText("7,6");
    EXPECT_EQ(plain.Text(), "7,6");
}

TEST_F(NumEdit, AlignmentLeftWhileEditing) {
    EXPECT_TRUE(e.alignment() & Qt::AlignRight);
    Enter();
    EXPECT_TRUE(e.alignment() & Qt::AlignLeft);
    Leave();
    e.SetAlignment(TAlignment::taCenter);
    EXPECT_TRUE(e.alignment() & Qt::AlignHCenter);
}
