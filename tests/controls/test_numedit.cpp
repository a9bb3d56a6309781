#include "controls/numedit.h"
#include "fake_prompter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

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
        {"###0", 50, 5000, "6000", "5000"},
        {"###0", 50, 5000, "10", "50"},
        {"###0", 0, 0, "-7", "-7"},
        {"#", 0, 2, "9999", "9999"},
        {"###0", 0, 0, "2.800", "2800"},
        {"###0", 0, 0, "12,6", "13"},
        {"###0", 100, 10, "50", "10"}, // Max wins
        {"##0", 0, 0, "007", "7"},
        // One bound 0, the other not: the range applies, with 0 as that bound.
        {"###0", 50, 0, "70", "0"},
        {"###0", 0, 100, "-5", "0"},
        {"###0", 0, 100, "150", "100"},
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

TEST_F(NumEdit, TextThatIsNoNumberIsReportedAndTheFieldStays) {
    e.SetMaskEdit("###0");
    int exits = 0;
    e.OnExit = [&](QObject*) { ++exits; };
    EXPECT_EQ(TypeAndLeave("1-2"), "1-2");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "'1-2' ist kein gültiger Gleitkommawert");
    EXPECT_TRUE(e.Focused());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(TypeAndLeave("3"), "3");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(e.Focused());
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
