// The operator's journal on the whole program with the sample: the program's start and end, a
// counted release with its check, "KF1" and "KF2", a train run's route request and a fault the
// control thread tells, each an entry; a journal that cannot be written refuses counted releases
// (reply with cause and folder, "ZW" unchanged, told once) while the rest goes on; a writer held
// at its write keeps neither the control thread nor the window waiting; the counter checked at a
// load of the operating state. The window "Protokoll": newest on top, its filters and search, a
// reason added, the CSV and PDF exports.
#include "commands/betriebsprotokoll.h"
#include "data/protokoll_datei.h"
#include "engine/panel_sink.h"
#include "engine/run_step.h"
#include "panel/protokoll.h"
#include "panel/protokoll_modell.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/app/sample_program.h"
#include "support/faulty_append.h"
#include "support/sample_layout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

using test::SampleProgram;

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
    CountedRelease();
    const std::string counted = ZW();
    // The operating state saved before the count brings the counter back.
    p_.prompter.files.push_back(ChangeFileExt(p_.LayoutFile(), ".bda"));
    W().mnuBLoadClick();
    ASSERT_EQ(p_.prompter.messages.size(), 1u);
    EXPECT_EQ(p_.prompter.messages[0].rfind(kZaehlwerkMeldung, 0), 0u);
    EXPECT_NE(p_.prompter.messages[0].find("ZW " + ZW()), std::string::npos);
    EXPECT_NE(p_.prompter.messages[0].find("ZW " + counted), std::string::npos);
    p_.prompter.files.push_back(ChangeFileExt(p_.LayoutFile(), ".bda"));
    W().mnuBLoadClick();
    EXPECT_EQ(p_.prompter.messages.size(), 1u) << "told once";
    EXPECT_EQ(Read().Eintraege().back().art, kArtZaehlwerk);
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
