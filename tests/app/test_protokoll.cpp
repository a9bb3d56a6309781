// The operator's journal on the whole program with the sample: the program's start and end, a
// counted release with its check, "KF1" and "KF2", a train run's route request and a fault the
// control thread tells, each an entry; a journal that cannot be written refuses counted releases
// (reply with cause and folder, "ZW" unchanged, told once) while the rest goes on; a writer held
// at its write keeps neither the control thread nor the window waiting; the counter checked at a
// load of the operating state, and after the program was killed (a child process) or ended
// without saving: "ZW" goes on from the journal's count; an element stored named. The window
// "Protokoll": newest on top, its filters and search, a reason added, the entry chosen shown
// whole, the CSV and PDF exports, the story across a save under a new name.
#include "commands/betriebsprotokoll.h"
#include "data/protokoll_datei.h"
#include "editor/page_block.h"
#include "editor/page_route.h"
#include "editor/vedit.h"
#include "engine/panel_sink.h"
#include "engine/run_step.h"
#include "panel/protokoll.h"
#include "panel/protokoll_modell.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/app/operation_off.h"
#include "support/app/sample_program.h"
#include "support/faulty_append.h"
#include "support/sample_layout.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace varex {
namespace {

using test::SampleProgram;

// The counter values counted twice in a journal (a count voided by "ungültig" counts none), as
// "0002 (Nr. 000012, 000031)"; empty when none is.
std::string CountedTwice(const ProtokollLeser& l) {
    std::map<int, std::vector<long>> counted;
    std::set<long> voided;
    for (const ProtokollEintrag& e : l.Eintraege()) {
        if (e.art == kArtUngueltig) {
            voided.insert(BezugNr(e.befehl));
        }
    }
    for (const ProtokollEintrag& e : l.Eintraege()) {
        if (e.art == kArtGeprueft && e.freigabe == kMitZaehlung && voided.count(e.nr) == 0) {
            counted[e.ZwNach().value_or(-1)].push_back(e.nr);
        }
    }
    std::string twice;
    for (const auto& [zw, nrs] : counted) {
        if (nrs.size() > 1) {
            twice += ZwText(zw) + " (Nr.";
            for (const long nr : nrs) {
                twice += " " + IntToStrZero(nr, 6);
            }
            twice += ") ";
        }
    }
    return twice;
}

class ProgramJournal : public ::testing::Test {
protected:
    void SetUp() override {
        p_.Start("[Karten]\nBlock=5\nWeichen=2\n");
        p_.LoadAll();
        ASSERT_TRUE(p_.OperationOnAndRunning());
        p_.prompter.messages.clear();
    }
    TfTolvane& W() { return p_.Main(); }
    std::string VQ() { return W().lbVQ->text().toStdString(); }
    std::string ZW() { return W().lbZW->text().toStdString(); }
    TBetriebsprotokoll& J() { return *InstalledJournal(); }
    std::string JournalFile() { return ChangeFileExt(p_.LayoutFile(), ".protokoll"); }
    ProtokollLeser Read() {
        J().Flush();
        return LiesProtokoll(ReadWholeFile(JournalFile()));
    }
    void Type(const std::string& text) {
        W().btnCancelClick();
        for (const char c : text) {
            QTest::keyClick(&W(), c == ',' ? Qt::Key_Comma : static_cast<Qt::Key>(c));
        }
    }
    // The counted release "AZG,10B1" checked, "KF1", "KF2".
    void CountedRelease() {
        Type("AZG,10B1");
        W().btnVerarb->click();
        W().btnKF1->click();
        W().btnKF2->click();
    }
    // "text" carried out (a command without release).
    void Run(const std::string& text) {
        Type(text);
        W().btnVerarb->click();
    }
    // The window "Protokoll" opened from the menu, on what the journal holds now.
    // The window's picture into the file an environment variable names (to look at).
    static void SavePicture(TfProtokoll& f, const char* variable) {
        const QImage bild = f.grab().toImage();
        if (const char* ziel = std::getenv(variable); ziel != nullptr && *ziel != 0) {
            EXPECT_TRUE(bild.save(QString::fromLocal8Bit(ziel))) << ziel;
        }
    }
    std::string ReadPdf(TfProtokoll& f) {
        const std::string pdf = ChangeFileExt(p_.LayoutFile(), ".pdf");
        p_.prompter.files.push_back(pdf);
        f.btnPdf->click();
        return ReadWholeFile(pdf);
    }
    TfProtokoll& OpenWindow() {
        J().Flush();
        W().mnuProtokoll->trigger();
        EXPECT_NE(fProtokoll, nullptr);
        return *fProtokoll;
    }
    // From another thread, as the control thread makes it.
    void FromControlThread(const std::function<void()>& f) {
        std::thread([&f] {
            LayoutGuard guard(LayoutLock());
            f();
        }).join();
        ASSERT_TRUE(p_.Pass(50));
    }

    SampleProgram p_{"protokoll"};
};

TEST_F(ProgramJournal, EveryCommandReleaseRouteRequestAndFaultAnEntry) {
    const std::string zw = ZW();
    CountedRelease();
    EXPECT_NE(ZW(), zw);
    FromControlThread([] { (void)GrantRunRoute(test::sample::kTrain1, 0); });
    FromControlThread([] {
        GetPanelSink().Record({.kind = EngineRecord::Kind::Fault, .line = "Kurzschluss: KZ3"});
    });
    const ProtokollLeser l = Read();
    EXPECT_TRUE(l.Schaeden().empty());
    std::vector<std::string> arten;
    for (const ProtokollEintrag& e : l.Eintraege()) {
        arten.push_back(e.art);
    }
    // The start (and the simulation it was told of: no ports here) waited for the layout, and
    // its load and operating state came with it.
    ASSERT_GE(arten.size(), 5u);
    EXPECT_EQ(arten[0], "Programmstart");
    EXPECT_EQ(arten[1], "Störung");
    EXPECT_EQ(arten[2], "Anlage geladen");
    EXPECT_NE(std::find(arten.begin(), arten.end(), "Betriebsdaten geladen"), arten.end());
    EXPECT_NE(std::find(arten.begin(), arten.end(), "Varex ein"), arten.end());
    const auto checked = std::find(arten.begin(), arten.end(), "geprüft");
    ASSERT_NE(checked, arten.end());
    const ProtokollEintrag& c = l.Eintraege()[static_cast<std::size_t>(checked - arten.begin())];
    EXPECT_EQ(c.befehl, "AZG,10B1");
    EXPECT_EQ(c.freigabe, "mit Zählung");
    EXPECT_EQ(c.zw, zw + ">" + ZW());
    EXPECT_EQ(*(checked + 1), "KF1");
    EXPECT_EQ((checked + 2)->rfind("KF2 ", 0), 0u) << *(checked + 2);
    const ProtokollEintrag& run =
        l.Eintraege()[static_cast<std::size_t>(checked - arten.begin()) + 3];
    EXPECT_EQ(run.quelle, "Zuglauf");
    EXPECT_EQ(arten.back(), "Störung");
    EXPECT_EQ(l.Eintraege().back().antwort, "Kurzschluss: KZ3");
    EXPECT_EQ(l.Zw(), std::stoi(ZW()));
    // The program's end is the last entry.
    p_.Stop();
    const ProtokollLeser after = LiesProtokoll(ReadWholeFile(JournalFile()));
    EXPECT_EQ(after.Eintraege().back().art, "Programmende");
}

TEST_F(ProgramJournal, NotWritableRefusesCountedReleasesOnly) {
    const std::string zw = ZW();
    test::FaultyAppend faults;
    faults.openError = EACCES;
    Type("AZG,10B1");
    W().btnVerarb->click();
    const std::string folder = ExtractFilePath(JournalFile());
    EXPECT_EQ(VQ(), "AZG,10B1  abgewiesen: Betriebsprotokoll nicht schreibbar (keine "
                    "Schreibberechtigung, Ordner " +
                        folder.substr(0, folder.size() - 1) + ")");
    EXPECT_EQ(ZW(), zw);
    EXPECT_FALSE(W().ReleasePending());
    ASSERT_EQ(p_.prompter.messages.size(), 1u);
    EXPECT_NE(p_.prompter.messages[0].find("Freigaben mit Zählung werden abgewiesen"),
              std::string::npos);
    // Refused again: not told again. A command without counting goes on.
    Type("AZG,10B1");
    W().btnVerarb->click();
    Type("SBE,10N1");
    W().btnVerarb->click();
    EXPECT_EQ(W().AwaitedKf(), 1) << VQ();
    EXPECT_EQ(p_.prompter.messages.size(), 1u);
    faults.openError = 0;
    CountedRelease();
    EXPECT_NE(ZW(), zw);
}

TEST_F(ProgramJournal, AHeldWriterKeepsTheControlThreadRunning) {
    test::FaultyAppend faults;
    faults.Gate(false);
    FromControlThread([] { (void)GrantRunRoute(test::sample::kTrain1, 1); });
    const std::string cycles = W().lUmlauf->text().toStdString();
    // The layout's time goes on: the control thread runs its cycles, the window its events.
    ASSERT_TRUE(p_.Pass(3000));
    EXPECT_NE(W().lUmlauf->text().toStdString(), cycles);
    Run("WU,10W1");
    EXPECT_TRUE(faults.Held()) << "the writer waits at its write";
    faults.Gate(true);
    const ProtokollLeser l = Read();
    EXPECT_EQ(l.Eintraege().back().befehl, "WU,10W1");
}

TEST_F(ProgramJournal, TheCounterIsCheckedWhenTheOperatingStateIsLoaded) {
    const std::string stored = ZW();
    CountedRelease();
    const std::string counted = ZW();
    // The operating state saved before the count brings an older counter: "ZW" stays at the
    // journal's, the difference is told with both numbers, once, and noted.
    p_.prompter.files.push_back(ChangeFileExt(p_.LayoutFile(), ".bda"));
    W().mnuBLoadClick();
    EXPECT_EQ(ZW(), counted);
    ASSERT_EQ(p_.prompter.messages.size(), 1u);
    EXPECT_EQ(p_.prompter.messages[0].rfind(kZaehlwerkMeldung, 0), 0u);
    EXPECT_NE(p_.prompter.messages[0].find("ZW " + stored), std::string::npos);
    EXPECT_NE(p_.prompter.messages[0].find("ZW " + counted), std::string::npos);
    p_.prompter.files.push_back(ChangeFileExt(p_.LayoutFile(), ".bda"));
    W().mnuBLoadClick();
    EXPECT_EQ(p_.prompter.messages.size(), 1u) << "told once";
    EXPECT_EQ(Read().Eintraege().back().art, kArtZaehlwerk);
    EXPECT_EQ(Read().Zw(), std::stoi(counted));
    // The counter gone on from is not what the file holds: closing asks to save it.
    EXPECT_TRUE(W().DatenGeaendert());
    CountedRelease();
    EXPECT_EQ(CountedTwice(Read()), "");
}

// The editor's "Übernehmen" names the element stored: its table and number, and its name.
TEST_F(ProgramJournal, AnElementStoredIsNamed) {
    vedit::TBlockPage& block = fVedit->BlockPage();
    block.Fields().SetText("bNum", std::to_string(test::sample::kBlockB2));
    block.bNumExit();
    ASSERT_TRUE(block.StorePage());
    EXPECT_EQ(Read().Eintraege().back().antwort, "Block " + std::to_string(test::sample::kBlockB2));
    vedit::TRoutePage& route = fVedit->RoutePage();
    ASSERT_TRUE(route.StorePage());
    const ProtokollEintrag e = Read().Eintraege().back();
    EXPECT_EQ(e.art, "Element übernommen");
    EXPECT_EQ(e.antwort.rfind("Strasse ", 0), 0u) << e.antwort;
    EXPECT_NE(e.antwort.find(" ("), std::string::npos) << e.antwort;
}

TEST_F(ProgramJournal, TheWindowShowsFiltersSearchesAndExports) {
    CountedRelease();
    Run("WU,10W1");
    TfProtokoll& f = OpenWindow();
    ASSERT_TRUE(f.isVisible());
    TProtokollModell& m = f.Modell();
    ASSERT_GT(m.Angezeigt(), 5);
    // Newest on top.
    EXPECT_EQ(m.EintragIn(0)->befehl, "WU,10W1");
    EXPECT_GT(m.EintragIn(0)->nr, m.EintragIn(1)->nr);
    f.cbAuswahl->setCurrentIndex(1);
    for (int r = 0; r < m.Angezeigt(); ++r) {
        EXPECT_TRUE(TProtokollModell::Gezaehlt(*m.EintragIn(r))) << m.EintragIn(r)->art;
    }
    EXPECT_EQ(m.EintragIn(0)->art.rfind("KF2 ", 0), 0u);
    f.cbAuswahl->setCurrentIndex(0);
    f.edSuche->setText("10w1");
    ASSERT_EQ(m.Angezeigt(), 1);
    f.edSuche->clear();
    f.cbTag->setChecked(true);
    f.edTag->setDate(f.edTag->date().addDays(1));
    EXPECT_EQ(m.Angezeigt(), 0);
    f.cbTag->setChecked(false);

    // A reason to the counted check.
    const auto rowOf = [&](const std::function<bool(const ProtokollEintrag&)>& which) {
        for (int r = 0; r < m.Angezeigt(); ++r) {
            if (which(*m.EintragIn(r))) {
                return r;
            }
        }
        return -1;
    };
    const int row = rowOf([](const ProtokollEintrag& e) { return e.art == "geprüft"; });
    ASSERT_GE(row, 0);
    const long nr = m.EintragIn(row)->nr;
    f.Liste->selectRow(row);
    p_.prompter.inputs.push_back("Achszähler nach Gewitter gestört");
    f.btnGrund->click();
    EXPECT_EQ(m.GruendeZu(nr), "Achszähler nach Gewitter gestört");
    EXPECT_EQ(m.EintragIn(0)->art, kArtNachtrag);
    // The same on a line without counting: refused.
    f.Liste->selectRow(rowOf([](const ProtokollEintrag& e) { return e.freigabe.empty(); }));
    const std::size_t shown = p_.prompter.messages.size();
    f.btnGrund->click();
    EXPECT_EQ(p_.prompter.messages.size(), shown + 1);

    const std::string csv = ChangeFileExt(p_.LayoutFile(), ".csv");
    p_.prompter.files.push_back(csv);
    f.btnCsv->click();
    const std::string bytes = ReadWholeFile(csv);
    EXPECT_EQ(bytes.rfind("\"Nr.\";\"Zeit\";\"Art\"", 0), 0u);
    EXPECT_NE(bytes.find("Achsz\xE4hler nach Gewitter gest\xF6rt"), std::string::npos);
    const std::string pdf = ChangeFileExt(p_.LayoutFile(), ".pdf");
    p_.prompter.files.push_back(pdf);
    f.btnPdf->click();
    EXPECT_EQ(ReadWholeFile(pdf).rfind("%PDF", 0), 0u);

    // The journal grows while the window is open.
    Run("WU,10W3");
    J().Flush();
    f.Aktualisieren();
    EXPECT_EQ(m.EintragIn(0)->befehl, "WU,10W3");
}

// After "Alles sichern" under a new name the window shows the layout's whole story: the old
// journal's entries before the new one's, each marked with its journal; a reason is added only
// in the journal kept now.
TEST_F(ProgramJournal, TheWindowShowsTheStoryAcrossASaveUnderANewName) {
    CountedRelease();
    const std::string neu = (p_.Folder() / "daten" / "Neu.dat").string();
    p_.prompter.files.push_back(neu);
    W().mnuSaveAll->trigger();
    ASSERT_EQ(J().Path(), ChangeFileExt(neu, ".protokoll"));
    Run("WU,10W1");
    TfProtokoll& f = OpenWindow();
    TProtokollModell& m = f.Modell();
    const ProtokollLeser alt = LiesProtokoll(ReadWholeFile(JournalFile()));
    const ProtokollLeser jetzt = LiesProtokoll(ReadWholeFile(J().Path()));
    EXPECT_EQ(m.Gesamt(), alt.Eintraege().size() + jetzt.Eintraege().size());
    EXPECT_EQ(m.EintragIn(0)->befehl, "WU,10W1");
    EXPECT_TRUE(m.VorgaengerIn(0).empty());
    EXPECT_NE(f.lbTitel->text().indexOf("fortgesetzt aus „Beispiel.protokoll“"), -1)
        << f.lbTitel->text().toStdString();
    // The counted release stands in the old journal, found by the filter.
    f.cbAuswahl->setCurrentIndex(1);
    int row = -1;
    for (int r = 0; r < m.Angezeigt(); ++r) {
        if (m.EintragIn(r)->art == kArtGeprueft) {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.VorgaengerIn(row), "Beispiel.protokoll");
    f.Liste->selectRow(row);
    EXPECT_NE(f.lbEintrag->text().indexOf("aus „Beispiel.protokoll“"), -1);
    const std::size_t shown = p_.prompter.messages.size();
    f.btnGrund->click();
    ASSERT_EQ(p_.prompter.messages.size(), shown + 1);
    EXPECT_NE(p_.prompter.messages.back().find("älteren Protokoll „Beispiel.protokoll“"),
              std::string::npos);
    SavePicture(f, "VAREX_PROTOKOLL_GESCHICHTE");
}

// A reason longer than its column: whole below the list for the entry chosen, and in the PDF on
// as many lines as it takes.
TEST_F(ProgramJournal, AWholeReasonBelowTheListAndInThePdf) {
    CountedRelease();
    TfProtokoll& f = OpenWindow();
    TProtokollModell& m = f.Modell();
    const std::string grund = "Weiche 10W1 Endlage links nicht gemeldet, Stellwerkstechniker "
                              "verständigt, Fahrdienstleiter Meier, Zug 3 über Ersatzsignal";
    for (int r = 0; r < m.Angezeigt(); ++r) {
        if (m.EintragIn(r)->art == kArtGeprueft) {
            f.Liste->selectRow(r);
        }
    }
    p_.prompter.inputs.push_back(grund);
    f.btnGrund->click();
    const QString detail = f.lbEintrag->text();
    EXPECT_NE(detail.indexOf(QString::fromStdString("Grund: " + grund)), -1)
        << detail.toStdString();
    EXPECT_NE(detail.indexOf("Befehl: AZG,10B1"), -1) << detail.toStdString();
    EXPECT_EQ(ReadPdf(f).rfind("%PDF", 0), 0u);
    SavePicture(f, "VAREX_PROTOKOLL_EINTRAG");
}

// The lines of a text in a column: wrapped at blanks, a word wider than the column broken; no
// line wider than the column, nothing lost.
TEST(ProtokollPdf, TextsWrapInTheirColumn) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(7);
    const QFontMetrics fm(font);
    const QString lang = "Weiche 10W1 Endlage links nicht gemeldet, Stellwerkstechniker "
                         "verständigt; /home/bahn/daten/eine/sehr/lange/Ablage/Beispiel.protokoll";
    for (const int breite : {40, 120, 400, 4000}) {
        const QStringList zeilen = TfProtokoll::Umbrechen(lang, fm, breite);
        QString ohne;
        for (const QString& z : zeilen) {
            EXPECT_LE(fm.horizontalAdvance(z), breite) << z.toStdString();
            ohne += z;
        }
        EXPECT_EQ(ohne.remove(' '), QString(lang).remove(' ')) << breite;
        EXPECT_EQ(zeilen.size() == 1, breite == 4000) << breite;
    }
    EXPECT_EQ(TfProtokoll::Umbrechen("zwei\nZeilen", fm, 400), (QStringList{"zwei", "Zeilen"}));
    EXPECT_EQ(TfProtokoll::Umbrechen("", fm, 400), QStringList{""});
}

// ---- "ZW" after the program ended without saving its operating state

// A counted release on the sample: "AZG,10B1" checked, its reply "KF1" awaited; what ZW shows.
std::string CountOnce(SampleProgram& p) {
    TfTolvane& w = p.Main();
    w.btnCancelClick();
    QTest::keyClicks(&w, "AZG,10B1");
    w.btnVerarb->click();
    EXPECT_EQ(w.AwaitedKf(), 1) << w.lbVQ->text().toStdString();
    return w.lbZW->text().toStdString();
}

// The new start after the end: the sample loaded with its operating state as saved before the
// count; "ZW" goes on from the journal's count, told once with both numbers and noted, and the
// next count gives the next number.
void ExpectTheCountGoesOn(SampleProgram& p, const std::string& counted) {
    p.Start("[Karten]\nBlock=5\nWeichen=2\n");
    p.prompter.messages.clear();
    p.prompter.files.push_back(p.LayoutFile());
    p.Main().mnuLoadAll->trigger();
    EXPECT_EQ(p.Main().lbZW->text().toStdString(), counted);
    ASSERT_EQ(p.prompter.messages.size(), 1u);
    EXPECT_EQ(p.prompter.messages[0].rfind(kZaehlwerkMeldung, 0), 0u);
    EXPECT_NE(p.prompter.messages[0].find("Betriebsdaten bringen ZW 0000"), std::string::npos)
        << p.prompter.messages[0];
    EXPECT_NE(p.prompter.messages[0].find("zeigt ZW " + counted), std::string::npos)
        << p.prompter.messages[0];
    ASSERT_TRUE(p.OperationOnAndRunning());
    const std::string next = CountOnce(p);
    EXPECT_EQ(next, ZwText(std::stoi(counted) + 1));
    InstalledJournal()->Flush();
    const ProtokollLeser l =
        LiesProtokoll(ReadWholeFile(ChangeFileExt(p.LayoutFile(), ".protokoll")));
    EXPECT_TRUE(l.NeueSchaeden().empty());
    EXPECT_EQ(CountedTwice(l), "");
    bool noted = false;
    for (const ProtokollEintrag& e : l.Eintraege()) {
        noted = noted || (e.art == kArtZaehlwerk && e.zw == counted &&
                          e.antwort.find("stimmt nicht") != std::string::npos);
    }
    EXPECT_TRUE(noted);
}

constexpr const char* kKillFolder = "VAREX_PROTOKOLL_KILL";

// The child: the sample, a counted release, its files copied where the parent looks (once what
// the journal holds is written), then killed.
void CountAndBeKilled(const std::string& folder) {
    SampleProgram p("protokoll_kind");
    p.Start("[Karten]\nBlock=5\nWeichen=2\n");
    p.LoadAll();
    ASSERT_TRUE(p.OperationOnAndRunning());
    const std::string counted = CountOnce(p);
    InstalledJournal()->Flush();
    std::filesystem::copy(p.Folder() / "daten", folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder + "/zw") << counted;
    const std::filesystem::path left = p.Folder();
    // Its folder goes with the parent: the kill leaves it.
    std::ofstream(folder + "/ordner") << left.string();
    ::kill(::getpid(), SIGKILL);
}

TEST(CounterAfterAnEnd, KilledAfterACountedReply) {
    if (const char* folder = std::getenv(kKillFolder); folder != nullptr) {
        CountAndBeKilled(folder);
        return;
    }
    const test::TempFolder daten("protokoll_kill");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kKillFolder, QString::fromStdString(daten.Dir().string()));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=CounterAfterAnEnd.KilledAfterACountedReply"});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << run.readAll().toStdString();
    const std::string left = ReadWholeFile(daten.Path("ordner"));
    ASSERT_FALSE(left.empty()) << run.readAll().toStdString();
    std::filesystem::remove_all(left);
    const std::string counted = ReadWholeFile(daten.Path("zw"));
    ASSERT_EQ(counted, "0001");

    SampleProgram p("protokoll_neustart");
    for (const char* name : {"Beispiel.protokoll", "Beispiel.dat", "Beispiel.bda"}) {
        std::filesystem::copy_file(daten.Path(name), p.Folder() / "daten" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ExpectTheCountGoesOn(p, counted);
}

TEST(CounterAfterAnEnd, EndedWithoutSaving) {
    SampleProgram p("protokoll_nein");
    p.Start("[Karten]\nBlock=5\nWeichen=2\n");
    p.LoadAll();
    ASSERT_TRUE(p.OperationOnAndRunning());
    const std::string counted = CountOnce(p);
    p.Main().btnCancelClick();
    test::SwitchOperationOff(p.Main(), p.clock);
    // "Beenden" > "Nein": the operating state stays as it was saved.
    p.prompter.messages.clear();
    p.prompter.answers = {MsgResult::No};
    p.Main().ProgramEnd = [] {};
    p.Main().mnuClose->trigger();
    ASSERT_EQ(p.prompter.messages.size(), 1u);
    EXPECT_EQ(p.prompter.messages[0], "Sollen die Daten gesichert werden?");
    p.Stop();
    ExpectTheCountGoesOn(p, counted);
}

// The picture of the window in the guide: an operating session of the sample (a route, a counted
// release with the reason added, a release cancelled, a fault), the window as it opens.
TEST_F(ProgramJournal, PictureOfTheWindow) {
    Run("10N1.20N1");
    CountedRelease();
    Type("SBE,10N1");
    W().btnVerarb->click();
    W().btnCancelClick();
    FromControlThread([] { (void)GrantRunRoute(test::sample::kTrain1, 2); });
    FromControlThread([] {
        GetPanelSink().Record({.kind = EngineRecord::Kind::Fault, .line = "Kurzschluss: KZ3"});
    });
    Run("WU,10W1");
    TfProtokoll& f = OpenWindow();
    TProtokollModell& m = f.Modell();
    for (int r = 0; r < m.Angezeigt(); ++r) {
        if (m.EintragIn(r)->art == "geprüft") {
            f.Liste->selectRow(r);
        }
    }
    p_.prompter.inputs.push_back("Achszähler 10B1 nach Gewitter gestört");
    f.btnGrund->click();
    ASSERT_TRUE(p_.Pass(50));
    const QImage bild = f.grab().toImage();
    EXPECT_EQ(bild.size(), f.size());
    if (const char* ziel = std::getenv("VAREX_PROTOKOLL_PICTURE"); ziel != nullptr && *ziel != 0) {
        EXPECT_TRUE(bild.save(QString::fromLocal8Bit(ziel))) << ziel;
    }
    // Its print, to look at.
    if (const char* ziel = std::getenv("VAREX_PROTOKOLL_PDF"); ziel != nullptr && *ziel != 0) {
        ReplaceFile(ziel, f.PdfBytes());
    }
    const std::string guide = ReadWholeFile(VAREX_DOCS_DIR "/Bedienung.md");
    EXPECT_NE(guide.find("](Protokoll.png)"), std::string::npos);
}

} // namespace
} // namespace varex
