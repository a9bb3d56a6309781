// The main window's views: switching through the menu and the arrow keys, the second monitor
// and how the two monitors share the views, and the keyboard typing into the command line.
#include "data/config.h"
#include "data/varexhard.h"
#include "gui/view_panel.h"
#include "panel/monitor2.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace varex {
namespace {

class Ansicht : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        w_ = std::make_unique<TfTolvane>();
        // as the configuration sets them after the main window's creation
        AnzLupen = 8;
        AnzBerue = 5;
        mon2_ = std::make_unique<TfMonitor2>();
        for (int i = 1; i <= 8; ++i) {
            LupenNamen[i] = "LU" + std::to_string(i) + ":";
        }
        for (int i = 1; i <= 5; ++i) {
            BerueNamen[i] = "BE" + std::to_string(i) + ":";
        }
        W().EnableViewItems(AnzLupen, AnzBerue, true);
    }
    void TearDown() override {
        w_.reset();
        mon2_.reset();
        AnzLupen = 1;
        AnzBerue = 1;
        SetVarex(nullptr);
    }
    TfTolvane& W() { return *w_; }
    // The views shown, by number (shown: not hidden, whichever window holds them).
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
            if (!W().AnsichtFlaeche(n)->isHidden()) {
                shown.push_back(n);
            }
        }
        return shown;
    }
    bool OnMain(int n) { return W().AnsichtFlaeche(n)->parentWidget() == W().viewArea; }
    bool OnMonitor2(int n) { return W().AnsichtFlaeche(n)->parentWidget() == mon2_.get(); }
    // A key pressed on the main window: it reaches the control with the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = W().focusWidget() != nullptr ? W().focusWidget() : &W();
        QTest::keyClick(target, key, modifiers);
    }
    std::string Zeile() { return W().lbEin->text().toStdString(); }

    test::SimulatedProgram program_;
    std::unique_ptr<TfTolvane> w_;
    std::unique_ptr<TfMonitor2> mon2_;
};

TEST_F(Ansicht, MenuItemsShowTheirViewOnTheMainWindow) {
    EXPECT_EQ(Shown(), std::vector<int>{1});
    W().mnuLupe[3]->trigger();
    EXPECT_EQ(Shown(), std::vector<int>{3});
    EXPECT_TRUE(OnMain(3));
    EXPECT_EQ(AnsichtMonitor1, 3);
    EXPECT_EQ(W().lbWindow->text(), "Lupe 3");
    EXPECT_EQ(W().lbBhf->text(), "LU3:");
    EXPECT_FALSE(W().mnuLupe2nd[3]->isEnabled());

    W().mnuBeru[2]->trigger();
    EXPECT_EQ(Shown(), std::vector<int>{12});
    EXPECT_EQ(AnsichtMonitor1, 12);
    EXPECT_EQ(W().ShownView(), 12); // what the editor nudges symbols on
    EXPECT_EQ(W().lbWindow->text(), "Berü 2");
    EXPECT_EQ(W().lbBhf->text(), "BE2:");
    EXPECT_FALSE(W().mnuBeru2nd[2]->isEnabled());
    EXPECT_TRUE(W().mnuLupe2nd[3]->isEnabled());

    // views 0 and 10: no short name
    W().mnuBeru0Click();
    EXPECT_EQ(Shown(), std::vector<int>{10});
    EXPECT_EQ(W().lbWindow->text(), "Berü 0");
    EXPECT_EQ(W().lbBhf->text(), "BE2:");
    W().mnuLupe0Click();
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(W().lbWindow->text(), "Lupe 0");
    EXPECT_EQ(AnsichtMonitor1, 0);

    // numbers that are no view change nothing
    for (int n : {-1, 9, 16, 100}) {
        W().AnsichtZeigen(n);
        EXPECT_EQ(Shown(), std::vector<int>{0}) << n;
    }
}

TEST_F(Ansicht, ReleasingADetailViewLeavesTheSecondMonitorsLupeOneEnabledOnlyForViewOne) {
    // view 1 released: "Lupe&1" disabled, then enabled again as the released view's item
    W().AnsichtZeigen(3);
    EXPECT_TRUE(W().mnuLupe2nd[1]->isEnabled());
    // view 3 released: "Lupe&1" stays disabled
    W().AnsichtZeigen(12);
    EXPECT_FALSE(W().mnuLupe2nd[1]->isEnabled());
    EXPECT_TRUE(W().mnuLupe2nd[3]->isEnabled());
    // an overview released leaves "Lupe&1" as it is
    W().AnsichtZeigen(2);
    EXPECT_FALSE(W().mnuLupe2nd[1]->isEnabled());
    EXPECT_TRUE(W().mnuBeru2nd[2]->isEnabled());
    EXPECT_FALSE(W().mnuLupe2nd[2]->isEnabled());
}

TEST_F(Ansicht, SecondMonitorTakesAViewAndEachMonitorRefusesTheOthers) {
    W().mnuMon2Click();
    EXPECT_TRUE(mon2_->isVisible());
    EXPECT_TRUE(W().mnuLupenauswahl->menuAction()->isVisible());
    EXPECT_TRUE(W().mnuBerichsauswahl->menuAction()->isVisible());
    EXPECT_TRUE(W().mnuMon2aus->isVisible());

    W().mnuLupe2nd[4]->trigger();
    EXPECT_TRUE(OnMonitor2(4));
    EXPECT_FALSE(W().AnsichtFlaeche(4)->isHidden());
    EXPECT_EQ(AnsichtMonitor2, 4);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 4}));

    // the main window refuses view 4
    W().AnsichtZeigen(4);
    EXPECT_EQ(AnsichtMonitor1, 1);
    EXPECT_TRUE(OnMonitor2(4));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 4}));
    // the second monitor refuses the main window's view 1
    W().Ansicht2Zeigen(1);
    EXPECT_EQ(AnsichtMonitor2, 4);
    EXPECT_TRUE(OnMain(1));

    // another view on the second monitor: view 4 back to the main window, hidden
    W().mnuBeru2nd[5]->trigger();
    EXPECT_TRUE(OnMain(4));
    EXPECT_TRUE(OnMonitor2(15));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 15}));
    // now the main window may show view 4
    W().AnsichtZeigen(4);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 15}));

    W().mnuMon2ausClick();
    EXPECT_TRUE(OnMain(15));
    EXPECT_EQ(Shown(), std::vector<int>{4});
    EXPECT_EQ(AnsichtMonitor2, 0);
    EXPECT_TRUE(mon2_->isHidden());
    EXPECT_FALSE(W().mnuLupenauswahl->menuAction()->isVisible());
    EXPECT_FALSE(W().mnuBerichsauswahl->menuAction()->isVisible());
    EXPECT_FALSE(W().mnuMon2aus->isVisible());
    // back on the main window, the released view fills the view area again
    W().show();
    W().AnsichtZeigen(15);
    W().viewArea->layout()->activate();
    EXPECT_EQ(W().AnsichtFlaeche(15)->geometry(), W().viewArea->rect());
}

TEST_F(Ansicht, SecondMonitorWithNoViewLeavesTheMainWindowsViewZeroShown) {
    W().mnuLupe0Click();
    W().mnuMon2Click();
    W().Ansicht2Zeigen(2);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(OnMain(0));
}

TEST_F(Ansicht, SecondMonitorWindowGoingFirstGivesItsViewBack) {
    W().mnuMon2Click();
    W().Ansicht2Zeigen(6);
    TViewPanel* view = W().AnsichtFlaeche(6);
    mon2_.reset();
    EXPECT_EQ(view->parentWidget(), nullptr);
    // the main window still holds it and takes it back
    W().mnuMon2ausClick();
    EXPECT_TRUE(OnMain(6));
}

TEST_F(Ansicht, ArrowKeysStepWithinTheViewsInUse) {
    AnzLupen = 3;
    AnzBerue = 2;
    W().show();
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Right);
    }
    EXPECT_EQ(LupeIndex, 3);
    EXPECT_EQ(Shown(), std::vector<int>{3});
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Left);
    }
    EXPECT_EQ(LupeIndex, 1);
    EXPECT_EQ(Shown(), std::vector<int>{1}); // view 0 is never reached

    Key(Qt::Key_Up);
    EXPECT_EQ(PfeilLupen, 0);
    Key(Qt::Key_Left);
    EXPECT_EQ(Shown(), std::vector<int>{11}); // overview 0 neither
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(BerueIndex, 2);
    EXPECT_EQ(Shown(), std::vector<int>{12});
    EXPECT_EQ(W().lbWindow->text(), "Berü 2");

    Key(Qt::Key_Down);
    EXPECT_EQ(PfeilLupen, 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(LupeIndex, 1);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    // arrows over a view the second monitor shows: refused there, the index moves on
    W().mnuMon2Click();
    W().Ansicht2Zeigen(2);
    Key(Qt::Key_Right);
    EXPECT_EQ(LupeIndex, 2);
    EXPECT_EQ(AnsichtMonitor1, 1);
    EXPECT_TRUE(OnMonitor2(2));
}

TEST_F(Ansicht, KeysTypeIntoTheCommandLine) {
    W().show();
    W().btnNotHalt->setFocus();
    Key(Qt::Key_W);
    EXPECT_EQ(Zeile(), "W");
    EXPECT_TRUE(W().btnVerarb->isEnabled());
    EXPECT_TRUE(W().btnCancel->isEnabled());
    Key(Qt::Key_U);
    Key(Qt::Key_Comma);
    Key(Qt::Key_3, Qt::KeypadModifier);
    Key(Qt::Key_0);
    Key(Qt::Key_Minus);
    Key(Qt::Key_Period);
    Key(Qt::Key_NumberSign);
    EXPECT_EQ(Zeile(), "WU,30-.#");
    // consumed without a character: Insert, F1, the keypad's operators, Enter, Tab
    const bool stop = W().btnNotHalt->isChecked();
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F1, Qt::Key_Return, Qt::Key_Tab,
                        Qt::Key_Escape}) {
        Key(key);
    }
    for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Asterisk, Qt::Key_Slash, Qt::Key_Comma,
                        Qt::Key_Period}) {
        Key(key, Qt::KeypadModifier);
    }
    EXPECT_EQ(Zeile(), "WU,30-.#");
    // space types a blank (and does not press the focused button)
    Key(Qt::Key_Space);
    EXPECT_EQ(Zeile(), "WU,30-.# ");
    EXPECT_EQ(W().btnNotHalt->isChecked(), stop);
    EXPECT_EQ(W().focusWidget(), W().btnNotHalt);
    // backspace back to one character, then empty: the buttons disabled
    for (int i = 0; i < 8; ++i) {
        Key(Qt::Key_Backspace);
    }
    EXPECT_EQ(Zeile(), "W");
    EXPECT_TRUE(W().btnVerarb->isEnabled());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Zeile(), "");
    EXPECT_FALSE(W().btnVerarb->isEnabled());
    EXPECT_FALSE(W().btnCancel->isEnabled());
    Key(Qt::Key_Space);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Zeile(), "");
}

TEST_F(Ansicht, KeysOfOtherWindowsPass) {
    mon2_->show();
    Key(Qt::Key_A); // to the main window
    QTest::keyClick(mon2_.get(), Qt::Key_B);
    EXPECT_EQ(Zeile(), "A");
}

} // namespace
} // namespace varex
