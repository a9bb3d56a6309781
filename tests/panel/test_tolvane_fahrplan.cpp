// The main window's menu "&Fahrplan" (clock, rate, signal automatics, train numbers), the
// clock label's pause and the menu "&Hilfe".
#include "cab_window_test.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/zug_tab.h"
#include "engine/cab_switches.h"
#include "engine/command_list.h"
#include "panel/vinfo.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/layout_lock.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::CabWindowTest;

class Fahrplan : public CabWindowTest {
protected:
    // ClockPaused and ProgrammPfad are globals that outlive the window, so they are put back here
    // even after a test that stopped halfway, such as one that left the clock paused.
    ~Fahrplan() override {
        ClockPaused = false;
        ProgrammPfad.clear();
    }
    // Back and Front read the colours from the palette, so the tests check a label's state without
    // drawing it.
    QColor Back(QWidget* w) const { return w->palette().color(QPalette::Window); }
    QColor Front(QWidget* w) const { return w->palette().color(QPalette::WindowText); }
};

TEST_F(Fahrplan, UhrStellen) {
    struct Case {
        std::optional<std::string> input; // nullopt: cancelled
        const char* shown;
    };
    // A time without seconds gets ":00", and blanks and a missing leading zero are accepted.
    // Unreadable, out of range, empty and cancelled input all end at 06:00:00, so a cancel does
    // not keep the old time.
    for (const Case& c :
         {Case{"14:30", "14:30:00"}, Case{" 7:05:09 ", "07:05:09"}, Case{"keine Zeit", "06:00:00"},
          Case{"25:00", "06:00:00"}, Case{"", "06:00:00"}, Case{std::nullopt, "06:00:00"}}) {
        SCOPED_TRACE(c.shown);
        // The start value carries a date and a time of day that no case expects, so a clock left
        // untouched fails both the check below 1.0 and the text checks.
        Modellzeit = EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0);
        prompter.queries.clear();
        prompter.inputs.push_back(c.input);
        w->mnuUhr->trigger();
        EXPECT_EQ(prompter.queries,
                  std::vector<std::string>{"Modellzeit|Neue Modellzeit einstellen "});
        // The time of day alone, without a date.
        EXPECT_LT(Modellzeit, 1.0);
        EXPECT_EQ(FormatTimeHMS(Modellzeit), c.shown);
        EXPECT_EQ(w->lbZeit->text().toStdString(), c.shown);
    }
    // Even the unreadable inputs were replaced without a message to the operator.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Fahrplan, RateAndPause) {
    // The menu array counts from 0 and the rates from 1, so item i - 1 sets rate i. Counting down
    // leaves the global rate at 1 for what follows.
    for (int i = 5; i >= 1; --i) {
        w->mnuZeit[static_cast<std::size_t>(i - 1)]->trigger();
        EXPECT_EQ(Zeitfaktor, i);
    }
    w->show();
    ASSERT_FALSE(ClockPaused.load());
    QTest::mouseClick(w->lbZeit, Qt::LeftButton);
    EXPECT_TRUE(ClockPaused.load());
    EXPECT_EQ(Back(w->lbZeit), QColor(255, 0, 0));
    EXPECT_EQ(Front(w->lbZeit), QColor(0, 0, 0));
    QTest::mouseClick(w->lbZeit, Qt::LeftButton);
    EXPECT_FALSE(ClockPaused.load());
    EXPECT_EQ(Back(w->lbZeit), QColor(0, 0, 0));
    EXPECT_EQ(Front(w->lbZeit), QColor(128, 128, 128));
}

TEST_F(Fahrplan, SbAusschaltenAlle) {
    hard.Led1Anzahl = 800;
    const int a = layout.Signal();
    const int b = layout.Signal();
    const int c = layout.Signal();
    // Two signals have Auto 2 and a lamp of their own, matching the counter of 2 set below; b with
    // Auto 0 is the one that must not change. The command takes 2 back to 1, not to 0.
    SignalTab[a].Auto = 2;
    SignalTab[a].PAuto = 31;
    SignalTab[b].Auto = 0;
    SignalTab[c].Auto = 2;
    SignalTab[c].PAuto = 32;
    hard.SetLed(31, 1);
    hard.SetLed(32, 1);
    SBZaehler = 2;
    w->SetSbIndicator(true);
    w->mnuSBaus->trigger();
    EXPECT_EQ(SignalTab[a].Auto, 1);
    EXPECT_EQ(SignalTab[b].Auto, 0);
    EXPECT_EQ(SignalTab[c].Auto, 1);
    // The symbols hold their own Auto value, which has to follow the signal table.
    EXPECT_EQ(SymSignale.At(a).Auto, 1);
    EXPECT_EQ(SymSignale.At(c).Auto, 1);
    EXPECT_EQ(SBZaehler, 0);
    EXPECT_FALSE(Lit(31));
    EXPECT_FALSE(Lit(32));
    EXPECT_NE(Front(w->lbSB), QColor(0, 128, 0));
}

// Train z shown in the cab, its list row selected where it has one.
void ShowInCab(TfTolvane* w, int z) {
    w->SelectTrainRow(z);
    // The layout lock is taken after the row is selected and held until the function returns, so
    // CabShowTrain runs under it. The number is passed padded to three digits, 3 as "003".
    LayoutGuard guard(LayoutLock());
    CabShowTrain(z, IntToStrZero(z, 3));
}

// Two trains that differ in whether their number text can be read as a number. NrFplAlt holds the
// text that comes back in place of NrFpl, and the block's ZugNr starts out equal to NrFpl. Each
// test begins with train 3 in the cab.
class AlleZnLoeschen : public Fahrplan {
protected:
    AlleZnLoeschen() {
        // Train 3 runs a timetable under number "00123", train 4 a train run under a number
        // text that is no number.
        TvarexZug& t3 = Placed(3, 20);
        t3.NrFpl = "00123";
        t3.NrFplAlt = "ICE";
        t3.bFpl = 1;
        t3.Pos = 4;
        t3.LaufFst = 7;
        BlockTab[20].ZugNr = "00123";
        TvarexZug& t4 = Placed(4, 21);
        t4.NrFpl = "abc";
        t4.NrFplAlt = "RE";
        t4.bRoute = 1;
        t4.Pos = 2;
        BlockTab[21].ZugNr = "abc";
        ShowInCab(w.get(), 3);
    }
};

TEST_F(AlleZnLoeschen, OnlyWhileTheGeneralStopIsEngaged) {
    w->btnNotHalt->setChecked(false);
    w->mnuDelZN->trigger();
    EXPECT_EQ(ZugTab[3].NrFpl.str(), "00123");
    EXPECT_EQ(ZugTab[3].bFpl, 1);
    EXPECT_EQ(ZugTab[4].bRoute, 1);
}

TEST_F(AlleZnLoeschen, NumbersBackAndRunsOff) {
    // The stop is engaged from the window's creation; without it the command would do nothing, as
    // the test above shows.
    ASSERT_TRUE(w->btnNotHalt->isChecked());
    // Dark blue stands for a switch shown as on, so that the grey expected below proves a change.
    w->lbFpl->setPalette(QPalette(QColor(0, 0, 128)));
    hard.SetLed(18, 1); // the desk's "Fpl." of the cab's train
    w->mnuDelZN->trigger();
    EXPECT_FALSE(Lit(18));
    const TvarexZug& t3 = ZugTab[3];
    EXPECT_EQ(t3.bFpl, 0);
    EXPECT_EQ(t3.NrFpl.str(), "ICE");
    // With a readable number the run is reset as well: Pos goes from 4 to 0 and LaufFst from 7 to
    // -1, while the block takes over the restored text.
    EXPECT_EQ(t3.Pos, 0);
    EXPECT_EQ(t3.LaufFst, -1);
    EXPECT_EQ(BlockTab[20].ZugNr.str(), "ICE");
    EXPECT_EQ(w->ZugFpl->text(), "ICE");
    EXPECT_EQ(Front(w->lbFpl), QColor(192, 192, 192));
    EXPECT_EQ(Front(w->lbRoute), QColor(192, 192, 192));
    // No number: the text stays, the run is switched off all the same.
    const TvarexZug& t4 = ZugTab[4];
    EXPECT_EQ(t4.bRoute, 0);
    EXPECT_EQ(t4.NrFpl.str(), "abc");
    // Pos keeps its 2, since the reset belongs to putting the number back, which is left out for
    // "abc".
    EXPECT_EQ(t4.Pos, 2);
    EXPECT_EQ(BlockTab[21].ZugNr.str(), "abc");
}

TEST_F(AlleZnLoeschen, TheCabsTrainWithoutANumberShowsItsSwitchesOff) {
    // Train 4 replaces train 3 in the cab, so the display has to be refreshed for a train whose
    // number is not put back.
    ShowInCab(w.get(), 4);
    w->lbRoute->setPalette(QPalette(QColor(0, 0, 128)));
    hard.SetLed(19, 1); // the desk's "Rte."
    w->mnuDelZN->trigger();
    EXPECT_EQ(w->ZugFpl->text(), "abc");
    EXPECT_EQ(Front(w->lbRoute), QColor(192, 192, 192));
    EXPECT_FALSE(Lit(19));
}

TEST_F(Fahrplan, AlleZnLoeschenOnAnEmptyListSkipsItsBlankRow) {
    // No train is placed here, so a flag that stays at 1 shows that the command goes by the rows
    // of the list and not by the whole train table.
    ZugTab[1].bFpl = 1; // not listed
    w->mnuDelZN->trigger();
    EXPECT_EQ(ZugTab[1].bFpl, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Fahrplan, ZnAusDateiSetzen) {
    w->mnuSetZN->trigger();
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Noch nicht installiert ..."});
}

// The help file: from the program folder, else the user's folder, else the share folder of an
// installed program; a missing one is told with every folder looked in.
TEST_F(Fahrplan, HilfeComesFromTheProgramsFolders) {
    const test::TempFolder temp("hilfe");
    const std::filesystem::path& dir = temp.Dir();
    std::filesystem::create_directories(dir / "bin");
    // The user's folder is looked up below XDG_CONFIG_HOME, so pointing it into the temporary
    // folder keeps the test away from the real settings. The share folder is found beside "bin",
    // one level above ProgrammPfad.
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "config").c_str());
    const test::ScopedValue<std::string> pfad(ProgrammPfad, (dir / "bin").string() + "/");
    const std::string user = (dir / "config" / "Tolvane0").string() + "/";
    const std::string share = (dir / "share" / "varex-rudova").string() + "/";
    std::vector<std::string> opened;
    // Records the path instead of starting a viewer; true reports that it was opened.
    w->OpenWithShell = [&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    // Missing: said so with the folders looked in, nothing opened.
    w->mnuHilfe->trigger();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(prompter.messages,
              std::vector<std::string>{"Die Hilfedatei \"varex-estw.chm\" ist nicht vorhanden; "
                                       "gesucht in: " +
                                       ProgrammPfad + ", " + user + ", " + share});
    prompter.messages.clear();
    // Each folder, the first that holds it.
    for (const std::string& folder : {share, user, ProgrammPfad}) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "varex-estw.chm") << "Hilfe";
        w->mnuHilfe->trigger();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), folder + "varex-estw.chm");
    }
    EXPECT_TRUE(prompter.messages.empty());
    // The viewer refuses it.
    const std::string hilfe = ProgrammPfad + "varex-estw.chm";
    // All three folders hold the file by now, so the message names the one in the program folder.
    w->OpenWithShell = [](const std::string&) { return false; };
    w->mnuHilfe->trigger();
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Die Hilfedatei \"" + hilfe +
                                                          "\" kann nicht geöffnet werden."});
}

TEST_F(Fahrplan, InfoOnlyWhileNoControlThreadRuns) {
    TfInfo info(w.get());
    int shown = 0;
    // Counts the dialog's closings, so 0 after the first trigger means it never ran.
    QObject::connect(&info, &QDialog::finished, [&shown] { ++shown; });
    OpenCommandLists(); // RunCount 1
    w->mnuInfo->trigger();
    EXPECT_EQ(shown, 0);
    CloseCommandLists();
    // Queued before the trigger, because the trigger returns only when the dialog has ended; the
    // click has to come from the event loop that runs meanwhile.
    QTimer::singleShot(0, &info, [&info] { info.OKBtn->click(); });
    w->mnuInfo->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(info.result(), QDialog::Accepted);
}

} // namespace
} // namespace varex
