// The window "Aktuelle Verbindungen" and the editor's items that start it: the modal report
// (shown through a hook, so that nothing waits), the message when nothing refers to an
// element, the browse report with its arrow buttons, and the number each item takes.
#include "data/block_tab.h"
#include "data/melder_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "editor/links.h"
#include "editor/page_track.h"
#include "page_test_env.h"
#include "platform/portio.h"
#include "support/recording_port.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace varex {
namespace {

using Lines = std::vector<std::string>;

// The tests reach one window in two ways: directly through L(), and through the editor's menu
// actions, whose results then show up in L(). The hook copies each modal report into shown_ at the
// moment it would open, so a test can go on at once and compare the lines afterwards.
class LinksTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        SetVarex(&hard_);
        links_ = std::make_unique<TfLinks>();
        TfLinks::SetModalShow([this](TfLinks& w) {
            shown_.push_back(w.MemoLines());
            // isHidden() tells whether the panel itself was switched off. isVisible() would be
            // false here in any case, because the window around it is not on screen while the hook
            // runs.
            arrowsWhenShown_ = !w.Panel1->isHidden();
        });
    }
    void TearDown() override {
        // The hook is static and has captured this fixture, so it must be cleared before the
        // fixture goes away; a later report would otherwise call into a dead object.
        TfLinks::SetModalShow({});
        links_.reset();
        // The global pointer refers to the member hard_ and must not outlive it.
        SetVarex(nullptr);
        PageTest::TearDown();
    }

    TfLinks& L() { return *links_; }

    SimulatedPortIo sim_;
    // The order of declaration matters: scopedIo_ and hard_ both refer to sim_, so sim_ is built
    // first and destroyed last.
    test::ScopedPortIo scopedIo_{sim_};
    TvarexHard hard_{&sim_};
    std::unique_ptr<TfLinks> links_;
    std::vector<Lines> shown_; // the reports shown modally
    bool arrowsWhenShown_ = false;
};

TEST_F(LinksTest, TheTestModeIsSilentWhenNothingRefersToTheElement) {
    EXPECT_FALSE(L().BlockLinks(1, 12));
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(prompter_.messages.empty());

    // Mode 0 differs from mode 1 above by the message alone: both return false and show no report.
    EXPECT_FALSE(L().WeicheLinks(0, 12));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(prompter_.messages, Lines{"Keine Verbindungen vorhanden"});
    // The heading is written before the outcome is known, so it stands in the memo even without a
    // hit.
    EXPECT_EQ(L().MemoLines().front(), "Prüfung von Weiche Nr. 12");
}

TEST_F(LinksTest, AReferenceShowsTheReportModallyInBothModes) {
    // Block 12 names itself as its main block, which already counts as a reference and gives the
    // line "Hauptblock 12".
    BlockTab[12].Index = 1;
    BlockTab[12].HBlock = 12;
    for (int mode : {0, 1}) {
        shown_.clear();
        EXPECT_TRUE(L().BlockLinks(mode, 12));
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0][0], "Prüfung von Block Nr. 12");
        EXPECT_EQ(shown_[0][3], "Hauptblock 12");
        EXPECT_FALSE(arrowsWhenShown_);
    }
    EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(LinksTest, FirstLinesTakeTheDesignationTheEditorPageShows) {
    LoadFixture();
    // 99 is just the index passed in. The designation behind it is read from the fields of the
    // editor page, for a track gBereich and gBez joined without a blank.
    EXPECT_FALSE(L().SignalLinks(0, 99));
    EXPECT_EQ(L().MemoLines().front(), "Prüfung von Signal Idx. 99 Bez. 10A");
    EXPECT_FALSE(L().GleisLinks(0, 99));
    EXPECT_EQ(L().MemoLines().front(), "Prüfung von Gleis Idx. 99  Bez. " +
                                           Fields(Editor().TrackPage()).Text("gBereich") +
                                           Fields(Editor().TrackPage()).Text("gBez"));
}

TEST_F(LinksTest, CheckingTheLinePageTakesTheLinesNumber) {
    LoadFixture();
    TvarexStrasse& route = StrassenTab[0];
    route.Strecke = 2; // line 2 has the symbol index 1
    ShowTab("Eingl.Str.");
    Editor().mCheckLink->trigger();
    ASSERT_EQ(shown_.size(), 1u);
    // "Nr. 2" proves that the line's number was passed on; the symbol index would have given 1.
    EXPECT_TRUE(shown_[0][0].starts_with("Prüfung von Strecke Nr. 2  Bez. ")) << shown_[0][0];
    EXPECT_EQ(shown_[0].back(), "In Fahrstrasse 0");

    // A page without a check does nothing.
    shown_.clear();
    ShowTab("Zug");
    Editor().mCheckLink->trigger();
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(LinksTest, SearchesAskForAWholeNumber) {
    // The Melder's own Ledan is not a reference to it, so it adds no line to the report expected
    // below.
    MelderTab[3].Ledan = 40;
    BlockTab[2].HPv = 3;
    // One answer is used up per trigger: no number, cancelled, then 3. The first two end the
    // search without a report or a message.
    prompter_.inputs = {"x", std::nullopt, "3"};
    for (int i = 0; i < 3; ++i) {
        Editor().mMelder->trigger();
    }
    EXPECT_EQ(prompter_.queries, Lines(3, "Melder suchen|Welcher Melder soll gesucht werden?"));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0],
              (Lines{"Der Melder-Nr 3 hat folgende Einträge...", "Melder HPv in Block-Nr. 2"}));
    EXPECT_TRUE(prompter_.messages.empty());

    prompter_.inputs = {"12"};
    Editor().mWeiche->trigger();
    EXPECT_EQ(prompter_.queries.back(), "Weichen suchen|Welche Weiche soll gesucht werden?");
    // A search without hits still shows its report, consisting of the heading alone.
    EXPECT_EQ(shown_.back(), Lines{"Die Weiche-Nr 12 hat folgende Einträge..."});
}

TEST_F(LinksTest, TheLedReportBrowsesWithinChainOne) {
    // Chain 1 ends at 800, which is the upper limit for the forward button: 798, 799, 800, and
    // then it stays.
    hard_.Led1Anzahl = 800;
    hard_.Led2Anzahl = 0;
    BlockTab[1].BLed = 799;
    prompter_.inputs = {"798"};
    Editor().mLed->trigger();
    EXPECT_EQ(prompter_.queries, Lines{"Led suchen|Welche Led soll gesucht werden?"});
    EXPECT_TRUE(L().isVisible());
    EXPECT_FALSE(L().Panel1->isHidden());
    EXPECT_EQ(L().Art->text(), "Led");
    EXPECT_EQ(L().Tag(), 798);
    EXPECT_TRUE(shown_.empty()); // not modal

    L().bVor->click();
    EXPECT_EQ(L().MemoLines(),
              (Lines{"Die Led-Nr 799 hat folgende Einträge...", "BLed in Block-Nr. 1"}));
    L().bVor->click();
    EXPECT_EQ(L().Tag(), 800);
    // Past the end of chain 1: nothing happens.
    L().bVor->click();
    EXPECT_EQ(L().Tag(), 800);
    EXPECT_EQ(L().MemoLines(), Lines{"Die Led-Nr 800 hat folgende Einträge..."});
    L().bRet->click();
    EXPECT_EQ(L().Tag(), 799);

    // Closing hides the arrows; a modal report asked for meanwhile shows none.
    L().close();
    EXPECT_TRUE(L().Panel1->isHidden());
    prompter_.inputs = {"1200"};
    Editor().mTaster->trigger();
    EXPECT_EQ(L().Art->text(), "Taster");
    EXPECT_EQ(L().Tag(), 1200);
    // The browse window is still open with its arrows at this point, so the report has to hide
    // them itself.
    Editor().mLedFrei->trigger();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(arrowsWhenShown_);
    EXPECT_EQ(shown_[0].front(), "Die folgenden Led der Kette 1 sind noch nicht belegt:");
    // One heading plus the free Leds: 800 in the chain less Led 799, which block 1 uses, leaves
    // 799.
    EXPECT_EQ(shown_[0].size(), 1u + 799u);
}

TEST_F(LinksTest, TheFreeListsTakeTheConfiguredCounts) {
    hard_.MelderAnzahl = 3;
    hard_.BlockAnzahl = 1;
    hard_.HBlockAnzahl = 0;
    // Of the three configured Melder, number 2 has an entry through Ledaus, which leaves 1 and 3.
    MelderTab[2].Ledaus = 5;
    Editor().mMelderFrei->trigger();
    Editor().mTasterFrei->trigger();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0], (Lines{"Diese Melder kommen in keinem Fornular vor:", " 1", " 3"}));
    EXPECT_EQ(shown_[1], (Lines{"Diese Taster der Blöcke sind noch nicht belegt:", "Taster-Nr:   1",
                                "Taster-Nr:   2"}));
}

TEST_F(LinksTest, WithoutTheHookTheReportWaitsForTheWindowToClose) {
    TfLinks::SetModalShow({});
    hard_.MelderAnzahl = 2;
    bool wasModal = false;
    // The timer has to be set before the call, since FreieMelder() does not return until the
    // window closes. It fires in the event loop that the modal window runs; without such a loop
    // wasModal would stay false.
    QTimer::singleShot(0, &L(), [&] {
        wasModal = L().isVisible() && L().isModal();
        L().close();
    });
    L().FreieMelder();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(L().isVisible());
}

TEST_F(LinksTest, TheWindowLooksAsDesigned) {
    hard_.Led1Anzahl = 40;
    BlockTab[3].BLed = 7;
    WeichenTab[9].WSpM = 7;
    L().ZeigeLed(7);
    // Gives Qt a turn of the event loop, so that pending layout and paint events are done before
    // sizes are read and the picture is taken.
    QTest::qWait(1);
    EXPECT_EQ(L().width(), 295);
    EXPECT_EQ(L().height(), 364);
    EXPECT_EQ(L().Panel1->height(), 29);
    EXPECT_EQ(L().windowTitle(), "Aktuelle Verbindungen");
    L().grab().save("/tmp/varex_links_browse.png");

    // A modal report: the memo alone.
    L().close();
    BlockTab[12].Index = 1;
    BlockTab[12].HBlock = 12;
    EXPECT_TRUE(L().BlockLinks(1, 12));
    // The hook has only recorded the report and opened nothing, so the window is shown by hand for
    // measuring.
    L().show();
    QTest::qWait(1);
    EXPECT_TRUE(L().Panel1->isHidden());
    EXPECT_EQ(L().Memo->height(), 364);
    L().grab().save("/tmp/varex_links_report.png");
}

} // namespace
} // namespace varex
