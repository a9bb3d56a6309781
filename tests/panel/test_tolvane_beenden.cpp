// Closing the main window: refused while operation runs, the save question, the waiting texts
// after operation, section "Aktuell" of the ini file.
#include "cab_window_test.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/panel_sink.h"
#include "gui/screen_place.h"
#include "panel/monitor2.h"
#include "panel/panelstate.h"
#include "platform/inifile.h"
#include "support/recording_sink.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace varex {
namespace {

constexpr const char* kFrage = "Sollen die Daten gesichert werden?";
constexpr const char* kAktiv =
    "Solange der Zugbetrieb aktiv ist, kann das Programm nicht beendet werden!";

class Beenden : public test::CabWindowTest {
protected:
    Beenden() {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_beenden_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfad = dir_.string() + "/";
        std::ofstream(dir_ / "Tolvane0.ini", std::ios::binary)
            << "[Aktuell]\nDatei=/alt/Anlage.dat\nState=1\n[Karten]\nBlock=2\n";
        w->ProgramEnd = [this] { ++ends_; };
        w->setGeometry(30, 40, 1000, 700);
        w->show();
        BetriebGeaendert = 0;
        DatenDatei.clear();
    }
    ~Beenden() override {
        if (RunCount.load() > 0) {
            CloseCommandLists();
        }
        BetriebGeaendert = 0;
        DatenDatei.clear();
        ProgrammPfad.clear();
        std::filesystem::remove_all(dir_);
    }
    std::string Ini(const char* key) const {
        TIniFile ini((dir_ / "Tolvane0.ini").string());
        return ini.ReadString("Aktuell", key, "-");
    }

    std::filesystem::path dir_;
    int ends_ = 0;
};

TEST_F(Beenden, RefusedWhileOperationRuns) {
    OpenCommandLists(); // RunCount 1
    BetriebGeaendert = 1;
    w->mnuClose->trigger();
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{kAktiv, kAktiv}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ends_, 0);
    EXPECT_EQ(Ini("State"), "1");
}

// The question only when a save would write something else than the last load or save left,
// and only while a layout is loaded (nothing loaded: nothing a save could write, no question).
TEST_F(Beenden, SaveQuestion) {
    struct Case {
        MsgResult answer;
        const char* file; // the save dialog's answer ("" cancelled)
        bool closes;
    };
    const std::string dat = (dir_ / "Neu.dat").string();
    const std::int16_t vsoll = ZugTab[7].Vsoll;
    for (const Case& c : {Case{MsgResult::Cancel, "", false}, Case{MsgResult::No, "", true},
                          Case{MsgResult::Yes, "", false}, Case{MsgResult::Yes, "Neu.dat", true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.answer)) + " " + c.file);
        prompter.messages.clear();
        prompter.dialogs.clear();
        prompter.answers = {c.answer};
        if (*c.file != 0) {
            prompter.files = {(dir_ / c.file).string()};
        }
        w->SetSaveCommandsEnabled(true);
        ZugTab[7].Vsoll += 10; // a change that a save writes
        ends_ = 0;
        w->show();
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(prompter.messages, std::vector<std::string>{kFrage});
        EXPECT_EQ(ends_, c.closes ? 1 : 0);
        // The save dialog only on Yes.
        EXPECT_EQ(prompter.dialogs.size(), c.answer == MsgResult::Yes ? 1u : 0u);
        if (*c.file != 0) {
            EXPECT_TRUE(std::filesystem::exists(dat));
            EXPECT_TRUE(std::filesystem::exists(dir_ / "Neu.bda"));
            EXPECT_EQ(BetriebGeaendert, 0);
            // Saved: closing again asks nothing.
            prompter.messages.clear();
            w->show();
            EXPECT_TRUE(w->close());
            EXPECT_TRUE(prompter.messages.empty());
        }
        prompter.files.clear();
    }
    ZugTab[7].Vsoll = vsoll;
}

TEST_F(Beenden, OnlyAChangeOfWhatASaveWritesAsks) {
    const auto asks = [this](const std::function<void()>& change) {
        prompter.messages.clear();
        prompter.answers = {MsgResult::Cancel};
        w->show();
        w->NoteSaved();
        change();
        const bool closed = w->close();
        EXPECT_EQ(closed, prompter.messages.empty());
        return !prompter.messages.empty();
    };
    w->SetSaveCommandsEnabled(true);
    // Unchanged: no question, also where the flag was left set.
    EXPECT_FALSE(asks([] { BetriebGeaendert = 1; }));
    // A window opened, a text shown: nothing a save writes.
    EXPECT_FALSE(asks([this] { w->lbInfo->setText("Info"); }));
    // The layout, the operating state, the counter "ZW", a timetable window not saved.
    EXPECT_TRUE(asks([] { BlockTab[9].Stat = 1; }));
    EXPECT_TRUE(asks([] { ZugTab[3].NrFpl = "4711"; }));
    EXPECT_TRUE(asks([this] { w->lbZW->setText("0042"); }));
    bool unsaved = false;
    w->UnsavedCompanions = [&unsaved] { return unsaved; };
    EXPECT_TRUE(asks([&unsaved] { unsaved = true; }));
    unsaved = false;
    // Changed back to what was saved: no question.
    BlockTab[9].Stat = 0;
    ZugTab[3].NrFpl = "";
    w->lbZW->setText("0000");
    EXPECT_FALSE(asks([] {
        BlockTab[9].Stat = 2;
        BlockTab[9].Stat = 0;
    }));
    // Nothing loaded: the save items are off, nothing is asked and nothing written, whatever
    // changed.
    w->SetSaveCommandsEnabled(false);
    EXPECT_FALSE(asks([] { BlockTab[9].Stat = 1; }));
    EXPECT_TRUE(prompter.dialogs.empty());
    BlockTab[9].Stat = 0;
    ZugTab[3].NrFpl = "";
}

TEST_F(Beenden, WaitsWhileTheTidyUpAfterOperationMayRun) {
    w->lUmlauf->setText("57");
    const std::int64_t before = clock.TimeOfDayMs();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(clock.TimeOfDayMs() - before, 11000);
    EXPECT_EQ(w->lbEin->text(), " Bitte warten ...");
    EXPECT_EQ(ends_, 1);
    // Shown "AUS": no wait.
    w->show();
    w->lUmlauf->setText("AUS");
    const std::int64_t again = clock.TimeOfDayMs();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(clock.TimeOfDayMs() - again, 0);
}

TEST_F(Beenden, OperationSwitchedOnDuringTheWaitKeepsTheWindowOpen) {
    w->lUmlauf->setText("57");
    // Something started operation while the texts showed.
    QTimer::singleShot(0, w.get(), [] { OpenCommandLists(); });
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompter.messages, std::vector<std::string>{kAktiv});
    EXPECT_EQ(ends_, 0);
}

TEST_F(Beenden, ViewsComeHomeAndTheSecondMonitorCloses) {
    TfMonitor2 monitor;
    w->mnuMon2Click();
    w->Ansicht2Zeigen(11);
    ASSERT_EQ(w->BeruFlaechen[1]->parentWidget(), &monitor);
    ASSERT_TRUE(monitor.isVisible());
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->BeruFlaechen[1]->parentWidget(), w->viewArea);
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_EQ(AnsichtMonitor2, 0);
}

TEST_F(Beenden, SectionAktuell) {
    struct Case {
        const char* datei;
        const char* stored;
    };
    for (const Case& c : {Case{"", "/alt/Anlage.dat"}, Case{"a.dat", "/alt/Anlage.dat"},
                          Case{"/neu/B.dat", "/neu/B.dat"}}) {
        SCOPED_TRACE(c.datei);
        DatenDatei = c.datei;
        w->showNormal();
        // the frame's place (as the next start places the window) and the window's size
        w->move(30, 40);
        w->resize(1000, 700);
        EXPECT_TRUE(w->close());
        EXPECT_EQ(Ini("Datei"), c.stored);
        EXPECT_EQ(Ini("State"), "0");
        EXPECT_EQ(Ini("Left"), "30");
        EXPECT_EQ(Ini("Top"), "40");
        EXPECT_EQ(Ini("Width"), "1000");
        EXPECT_EQ(Ini("Height"), "700");
    }
    // Other sections stay.
    TIniFile ini((dir_ / "Tolvane0.ini").string());
    EXPECT_EQ(ini.ReadInteger("Karten", "Block", 0), 2);
}

// The size from the ini file: as it is where the screen holds it, also smaller than the window
// was built (the operator's own), fitted to the screen when shown, and kept as asked for where
// the screen only fitted it (not carried to a larger one).
TEST_F(Beenden, TheIniSizeIsFittedNotCarried) {
    const QMargins frame(4, 28, 4, 4);
    SetFrameMarginsSource([frame](const QWidget&) { return frame; });
    struct Case {
        QRect screen;
        QSize ini;
        QSize shown;  // the window's size once placed on the screen
        QSize stored; // what the ini file keeps when the window closes
    };
    for (const Case& c : {
             // a large size on a small screen: fitted, and kept for a larger screen
             Case{QRect(0, 0, 1024, 768), QSize(1600, 1000), QSize(1016, 736), QSize(1600, 1000)},
             // smaller than the window was built, on the small screen and on a larger one: the
             // operator's size, as it is
             Case{QRect(0, 0, 1024, 768), QSize(900, 700), QSize(900, 700), QSize(900, 700)},
             Case{QRect(0, 0, 1600, 1000), QSize(1016, 600), QSize(1016, 600), QSize(1016, 600)},
             // room for it: as it was
             Case{QRect(0, 0, 1920, 1080), QSize(1200, 900), QSize(1200, 900), QSize(1200, 900)},
         }) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + " " + std::to_string(c.ini.width()));
        SetScreenAreaSource([c](const QWidget&) { return c.screen; });
        w->showNormal();
        w->hide();
        w->PlaceWindow(false, 30, 40, c.ini.width(), c.ini.height());
        w->show();
        PlaceOnScreen(*w); // as the program does whenever the window is shown
        EXPECT_EQ(w->size(), c.shown);
        EXPECT_TRUE(c.screen.contains(FrameRect(*w)));
        EXPECT_TRUE(w->close());
        EXPECT_EQ(Ini("Width"), std::to_string(c.stored.width()));
        EXPECT_EQ(Ini("Height"), std::to_string(c.stored.height()));
    }
    // Sized by the operator on the small screen: his size is kept.
    SetScreenAreaSource([](const QWidget&) { return QRect(0, 0, 1024, 768); });
    w->PlaceWindow(false, 0, 0, 1600, 1000);
    w->show();
    PlaceOnScreen(*w);
    w->resize(900, 600);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Ini("Width"), "900");
    EXPECT_EQ(Ini("Height"), "600");
    SetScreenAreaSource({});
    SetFrameMarginsSource({});
}

// The window goes: its sink goes with it, and what the engine shows later reaches no window
// (a control thread made after the window, as a test makes one, finds no sink of the old one).
TEST_F(Beenden, TheWindowTakesItsSinkWithIt) {
    w.reset();
    GetPanelSink().SetStatusPanel(1, "-1");
    GetPanelSink().SetText(PanelControl::lbInfo, "Liste: (1)");

    test::RecordingSink other;
    SetPanelSink(&other);
    w = std::make_unique<TfTolvane>(); // installs its own
    RemovePanelSink(&other);           // not installed any more: changes nothing
    w.reset();
    GetPanelSink().SetStatusPanel(2, "-1");
    SetPanelSink(&other);
    w = std::make_unique<TfTolvane>();
    SetPanelSink(&other); // another owner's sink installed after the window's
    w.reset();            // stays installed
    GetPanelSink().SetStatusPanel(2, "7");
    EXPECT_EQ(other.StatusPanel(2), "7");
    SetPanelSink(nullptr);
}

} // namespace
} // namespace varex
