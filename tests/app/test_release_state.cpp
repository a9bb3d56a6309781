// A release that waits for "KF1" or "KF2" holds only for the state its check read: on the whole
// program with the sample, every way the operator changes that state while operation runs (the
// basic position, the editor's "Übernehmen" and a delete, the loads of the operating state, the
// train runs, the graphical timetable and the route table, operation off) ends it with the
// reason on the reply line, and "ZW" stays as counted; a save leaves it waiting. The layout's
// whole life (off, saved, closed, loaded, on) notes each of its events once.
#include "commands/betriebsprotokoll.h"
#include "commands/grundstellung.h"
#include "data/program_events.h"
#include "editor/element_delete.h"
#include "editor/page_block.h"
#include "editor/vedit.h"
#include "gui/companion_loaders.h"
#include "gui/first_use.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "support/app/operation_off.h"
#include "support/app/sample_program.h"
#include "support/sample_layout.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::SampleProgram;

class EventLog : public ProgramEventListener {
public:
    EventLog() { AddProgramEventListener(this); }
    ~EventLog() override { RemoveProgramEventListener(this); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    void ProgramEventNoted(const ProgramNote& note) override {
        names.push_back(ProgramEventName(note.event));
    }
    std::vector<std::string> names;
};

class ReleaseState : public ::testing::Test {
protected:
    void SetUp() override {
        p_.Start("[Karten]\nBlock=5\nWeichen=2\n");
        p_.LoadAll();
        ASSERT_TRUE(p_.OperationOnAndRunning());
        p_.prompter.messages.clear();
    }
    TfTolvane& W() { return p_.Main(); }
    std::string VQ() { return W().lbVQ->text().toStdString(); }
    std::string File(const char* ext) { return ChangeFileExt(p_.LayoutFile(), ext); }
    void Type(const std::string& text) {
        for (const char c : text) {
            QTest::keyClick(&W(), c == ',' ? Qt::Key_Comma : static_cast<Qt::Key>(c));
        }
    }
    // "text" checked, and "KF1" pressed when kf2.
    void Checked(const std::string& text, bool kf2) {
        if (!W().BetriebAktiv()) {
            ASSERT_TRUE(p_.OperationOnAndRunning());
        }
        W().btnCancelClick();
        Type(text);
        W().btnVerarb->click();
        if (kf2) {
            W().btnKF1->click();
        }
        ASSERT_EQ(W().AwaitedKf(), kf2 ? 2 : 1) << VQ();
    }

    SampleProgram p_{"freigabe_zustand"};
};

TEST_F(ReleaseState, EveryChangeOfTheStateEndsAPendingRelease) {
    struct Path {
        const char* name;
        std::function<void()> change;
        const char* why;
        bool once = false; // a change that can be made only once on the sample
    };
    const std::vector<Path> paths = {
        {"Grundstellung",
         [this] {
             p_.prompter.answers.push_back(MsgResult::Yes);
             W().mnuGrundstellen->trigger();
         },
         "Grundstellung"},
        {"Übernehmen of the block page", [] { ASSERT_TRUE(fVedit->BlockPage().StorePage()); },
         "Element geändert"},
        {"the uncoupler deleted",
         [] {
             const TDeleteOutcome out =
                 Loesche(DeleteKind::Element, test::sample::kUncoupler, {}, GetLayoutWindows(), {});
             ASSERT_EQ(out.Result, DeleteResult::Done) << out.Message;
         },
         "Element gelöscht", true},
        {"the train runs loaded",
         [this] {
             p_.prompter.files.push_back(File(".zlf"));
             ASSERT_NE(FirstUse(fZugLauf), nullptr);
             fZugLauf->btnLoadClick();
         },
         "Zugläufe geladen"},
        {"the graphical timetable loaded", [this] { GetCompanionLoader(".fpl")(File(".fpl")); },
         "Bildfahrplan geladen"},
        {"the route table loaded", [this] { GetCompanionLoader(".aur")(File(".aur")); },
         "Autorouten geladen"},
        {"the operating state loaded",
         [this] {
             p_.prompter.files.push_back(File(".bda"));
             W().mnuBLoadClick();
         },
         "Betriebsdaten geladen"},
        {"operation off", [this] { test::SwitchOperationOff(W(), p_.clock); },
         "Betrieb ausgeschaltet"},
    };
    for (const Path& path : paths) {
        for (const bool kf2 : {true, false}) {
            for (const std::string word : {"AZG,10B1", "SBE,10N1"}) {
                if (path.once && !(kf2 && word == "AZG,10B1")) {
                    continue;
                }
                SCOPED_TRACE(std::string(path.name) + ", " + word +
                             (kf2 ? ", KF2 awaited" : ", KF1 awaited"));
                Checked(word, kf2);
                const std::string zw = W().lbZW->text().toStdString();
                path.change();
                EXPECT_FALSE(W().ReleasePending());
                EXPECT_EQ(VQ(), word + "  KF abgebrochen: " + path.why);
                EXPECT_FALSE(W().btnKF1->isEnabled());
                EXPECT_FALSE(W().btnKF2->isEnabled());
                if (std::string(path.why) != "Betriebsdaten geladen") {
                    EXPECT_EQ(W().lbZW->text().toStdString(), zw) << "the count stays made";
                }
                // Nothing but the basic position's question was shown (and, when the
                // operating state brought back a counter from before the count, the journal's
                // notice of it).
                for (const std::string& m : p_.prompter.messages) {
                    if (m.rfind(kZaehlwerkMeldung, 0) != 0) {
                        EXPECT_EQ(m, kGrundstellenFrage);
                    }
                }
                p_.prompter.messages.clear();
            }
        }
    }
}

TEST_F(ReleaseState, ASaveLeavesAPendingReleaseWaiting) {
    Checked("AZG,10B1", true);
    p_.prompter.files.push_back(File(".bda"));
    W().mnuBSaveClick();
    EXPECT_EQ(W().AwaitedKf(), 2);
    EXPECT_TRUE(W().btnKF2->isEnabled());
}

TEST_F(ReleaseState, TheLayoutsLifeNotesEachOfItsEvents) {
    EventLog log;
    test::SwitchOperationOff(W(), p_.clock);
    p_.prompter.files.push_back(p_.LayoutFile());
    W().mnuSaveAll->trigger();
    p_.prompter.answers.push_back(MsgResult::Yes);
    W().mnuAllClose->trigger();
    p_.prompter.files.push_back(p_.LayoutFile());
    W().mnuLoadAll->trigger();
    ASSERT_TRUE(p_.OperationOnAndRunning());
    const std::vector<std::string> expected = {"Varex aus",
                                               "gesichert",
                                               "gesichert",
                                               "gesichert",
                                               "gesichert",
                                               "gesichert",
                                               "Alles schliessen",
                                               "Anlage geladen",
                                               "Betriebsdaten geladen",
                                               "Zugläufe geladen",
                                               "Bildfahrplan geladen",
                                               "Autorouten geladen",
                                               "Varex ein"};
    EXPECT_EQ(log.names, expected);
    EXPECT_EQ(p_.prompter.messages,
              std::vector<std::string>{"Sollen wirklich alle Daten gelöscht werden?"});
}

} // namespace
} // namespace varex
