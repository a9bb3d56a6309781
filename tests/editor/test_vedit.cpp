// The editor window's start-up, its configuration page and the hardware test.
#include "controls/numedit.h"
#include "data/config.h"
#include "data/varexhard.h"
#include "editor/tools_menu.h"
#include "editor/vedit.h"
#include "platform/filereplace.h"
#include "platform/inifile.h"
#include "platform/port_choice.h"
#include "platform/portio.h"
#include "support/emulated_board.h"
#include "support/fake_kernel.h"
#include "support/fake_port_start.h"
#include "support/fake_ppdev.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_vedit_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
    }
    void TearDown() override {
        editor_.reset();
        ProgrammPfadVorgabe.clear();
        std::filesystem::remove_all(dir_);
    }
    std::string IniFile() const { return (dir_ / "Tolvane0.ini").string(); }
    void WriteIni(const std::string& text) { std::ofstream(IniFile(), std::ios::binary) << text; }
    TfVedit& Start() {
        editor_ = std::make_unique<TfVedit>();
        return *editor_;
    }

    std::filesystem::path dir_;
    test::ManualClock clock_;
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    std::unique_ptr<TfVedit> editor_;
};

// In simulation (no port driver): nothing touches a port.
class EditorSim : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        SetVarex(&hard_);
    }
    void TearDown() override {
        EditorTest::TearDown();
        SetVarex(nullptr);
    }
    SimulatedPortIo sim_;
    test::ScopedPortIo scopedIo_{sim_};
    TvarexHard hard_{&sim_};
};

TEST_F(EditorSim, StartUpShowsTheKeptValues) {
    WriteIni("[Karten]\nBlock=150\nMelder=3\n[Timer]\nMelder=3\nDrehregler=100\n"
             "[Optionen]\nRWPause=abc\nFotos=1\n");
    TfVedit& e = Start();
    EXPECT_EQ(e.aBlockK->value(), 64);
    EXPECT_EQ(e.aTimeM->text(), "5");
    EXPECT_EQ(e.aTimeD->text(), "50");
    EXPECT_EQ(e.aRWpause->text(), "1");
    EXPECT_EQ(RWPause.load(), 1);
    EXPECT_EQ(FotosEin.load(), 1);
    EXPECT_FALSE(e.btnConfigSave->isEnabled());
    // The detector list, built with its page, shows the start-up's detectors.
    e.EnsurePages();
    EXPECT_EQ(e.liMelder->count(), 24);
    EXPECT_EQ(e.liMelder->item(0)->text(), "001");
    EXPECT_EQ(e.liMelder->item(23)->text(), "024");
    // The version the build defines from the project's version.
    EXPECT_EQ(e.lbVersion->text(), "Ver. " VAREX_PROJECT_VERSION);
    // In simulation there is no port to test: the page says so, and the switch stays on
    // simulation.
    EXPECT_EQ(e.lbHardware->text(), "kein Portzugriff");
    EXPECT_TRUE(e.btnHard->isChecked());
    EXPECT_EQ(HardwareAktiv.load(), 0);
}

TEST_F(EditorSim, ChannelCountsAndInputBytesFromCardCounts) {
    TfVedit& e = Start();
    e.aMelK->setValue(3);
    e.aBlockK->setValue(2);
    e.aHBlockK->setValue(1);
    EXPECT_EQ(e.channelFields[kMelK]->text(), "24");
    EXPECT_EQ(e.channelFields[kBlockK]->text(), "4");
    EXPECT_EQ(e.channelFields[kHBlockK]->text(), "4");
    EXPECT_EQ(e.aBytes->text(), "24");
    EXPECT_EQ(hard_.MelderAnzahl.load(), 24);
    EXPECT_EQ(hard_.BlockAnzahl.load(), 4);
    EXPECT_EQ(hard_.HBlockAnzahl.load(), 4);
    EXPECT_EQ(hard_.EinDatenBytes.load(), 24);
    e.aTas2K->setValue(2);
    e.aLed3K->setValue(25);
    e.aSigK->setValue(32);
    EXPECT_EQ(hard_.Taster2Anzahl.load(), 64);
    EXPECT_EQ(hard_.EinDatenBytes.load(), 64);
    EXPECT_EQ(hard_.Led3Anzahl.load(), 800);
    EXPECT_EQ(hard_.SignalAnzahl.load(), 512);
    // The spin fields keep their ranges: block cards end at 64.
    e.aBlockK->setValue(100);
    EXPECT_EQ(e.aBlockK->value(), 64);
    EXPECT_EQ(hard_.EinDatenBytes.load(), 512);
}

TEST_F(EditorSim, ConfigSichernWritesThePageAndKeepsOtherSections) {
    WriteIni("[Aktuell]\nDatei=x.dat\n[Weichen]\nImpuls=150\n[Eigenes]\nA=1\n");
    TfVedit& e = Start();
    e.show();
    e.aMelK->setValue(4);
    e.aTimeD->setText("30");
    e.Tlu[2]->setText("S\u00fcd");
    EXPECT_TRUE(e.btnConfigSave->isEnabled());
    QTest::mouseClick(e.btnConfigSave, Qt::LeftButton);
    EXPECT_FALSE(e.btnConfigSave->isEnabled());
    TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{
                                      "Aktuell", "Weichen", "Eigenes", "Karten", "Screen", "Timer",
                                      "Optionen", "Ports", "Lupen", "Color", "Paternoster"}));
    EXPECT_EQ(ini.ReadInteger("Karten", "Melder", 0), 4);
    EXPECT_EQ(ini.ReadString("Timer", "Drehregler", ""), "30");
    EXPECT_EQ(ini.ReadString("Lupen", "Lu2", ""), "S\u00fcd");
    EXPECT_EQ(ini.ReadString("Aktuell", "Datei", ""), "x.dat");
    EXPECT_EQ(ini.ReadInteger("Weichen", "Impuls", 0), 150);
    EXPECT_EQ(ini.ReadString("Eigenes", "A", ""), "1");
    // The detector list holds "001" to "032" once; the view names wait for the next start.
    EXPECT_EQ(e.liMelder->count(), 32);
    EXPECT_EQ(e.liMelder->item(31)->text(), "032");
    EXPECT_EQ(LupenNamen[2], "LU2:");
    EXPECT_EQ(DrehreglerIntervall.load(), 30) << "taken at once";
}

// An interval typed beyond its range is neither taken nor cut to the range: leaving the field
// and "Config sichern" refuse it with the range, and the ini file is not written.
TEST_F(EditorSim, IntervalTypedBeyondItsRangeIsRefused) {
    TfVedit& e = Start();
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    prompter_.messages.clear();
    EXPECT_EQ(e.aTimeD->toolTip().toStdString(), "Es sind Werte von 1 bis 50 ms möglich");
    e.aTimeD->setFocus();
    e.aTimeD->selectAll();
    QTest::keyClicks(e.aTimeD, "300");
    EXPECT_EQ(DrehreglerIntervall.load(), 50) << "not taken while typing";
    const std::string refused = "'300' liegt nicht im zulässigen Bereich von 1 bis 50.";
    e.aTimeM->setFocus(); // leaving the field
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{refused});
    EXPECT_EQ(e.aTimeD->Text(), "300");
    EXPECT_EQ(DrehreglerIntervall.load(), 50);
    QTest::mouseClick(e.btnConfigSave, Qt::LeftButton);
    EXPECT_EQ(prompter_.messages, (std::vector<std::string>{refused, refused}));
    EXPECT_FALSE(FileExists(IniFile()));
    EXPECT_TRUE(e.btnConfigSave->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(e.aTimeD->hasFocus());
    EXPECT_EQ(DrehreglerIntervall.load(), 50);

    // Put right: taken when the field is left.
    prompter_.messages.clear();
    e.aTimeD->selectAll();
    QTest::keyClicks(e.aTimeD, "40");
    e.aTimeM->setFocus();
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(DrehreglerIntervall.load(), 40);
}

TEST_F(EditorSim, LeavingTheChangedPageAsks) {
    TfVedit& e = Start();
    e.show();
    e.aRWpause->setText("300");
    EXPECT_EQ(RWPause.load(), 300);
    prompter_.answers.push_back(MsgResult::No);
    e.cPage->setCurrentIndex(1);
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.back(), "ACHTUNG - Config wurde geändert, sichern?");
    EXPECT_FALSE(FileExists(IniFile()));
    EXPECT_TRUE(e.btnConfigSave->isEnabled());
    // The element pages' modified flag keeps the page on No.
    EditGeaendert = 1;
    prompter_.answers.push_back(MsgResult::No);
    const std::size_t asked = prompter_.messages.size();
    e.cPage->setCurrentIndex(2);
    ASSERT_EQ(prompter_.messages.size(), asked + 1);
    EXPECT_EQ(prompter_.messages.back(),
              "Daten wurden noch nicht übernommen und gehen verloren! Weiter?");
    EXPECT_EQ(e.cPage->currentIndex(), 1);
    EXPECT_EQ(EditGeaendert, 1);
    prompter_.answers.push_back(MsgResult::Yes);
    e.cPage->setCurrentIndex(2);
    EXPECT_EQ(prompter_.messages.back(),
              "Daten wurden noch nicht übernommen und gehen verloren! Weiter?");
    EXPECT_EQ(e.cPage->currentIndex(), 2);
    EXPECT_EQ(EditGeaendert, 0);
}

TEST_F(EditorSim, TypingABaseSelectsTheParallelPort) {
    TfVedit& e = Start();
    e.show();
    ASSERT_TRUE(e.aISA->isChecked());
    e.aLPTbas->setFocus();
    e.aLPTbas->selectAll();
    QTest::keyClicks(e.aLPTbas, "$378");
    EXPECT_TRUE(e.aLPT->isChecked());
    EXPECT_TRUE(e.btnConfigSave->isEnabled());
    QTest::keyClick(e.aLPTbas, Qt::Key_Return);
    // Taken at the next start: the interface stays as it is, and the page says so.
    EXPECT_EQ(hard_.LptModus.load(), 0);
    EXPECT_EQ(hard_.LptDatenPort.load(), 632);
    EXPECT_FALSE(e.lbNeustart->isHidden());
    e.btnConfigSaveClick();
    TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadInteger("Ports", "LPT", 0), 1);
    EXPECT_EQ(ini.ReadString("Ports", "Basis", ""), "$378");
    // Back to ISA, the interface in effect.
    QTest::mouseClick(e.aISA, Qt::LeftButton);
    EXPECT_EQ(hard_.LptModus.load(), 0);
    EXPECT_TRUE(e.lbNeustart->isHidden());
}

TEST_F(EditorSim, IniWithParallelPortAndBase) {
    WriteIni("[Ports]\nLPT=1\nBasis=$378\n");
    TfVedit& e = Start();
    EXPECT_TRUE(e.aLPT->isChecked());
    EXPECT_EQ(hard_.LptModus.load(), 1);
    EXPECT_EQ(hard_.LptDatenPort.load(), 888);
    EXPECT_EQ(hard_.LptStatusPort.load(), 889);
    EXPECT_EQ(hard_.LptSteuerPort.load(), 890);
}

TEST_F(EditorSim, ABaseBelow100HexIsRefused) {
    WriteIni("[Ports]\nLPT=1\nBasis=$80\n");
    TfVedit& e = Start();
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.front(),
              "Die Portadresse $80 ist nicht zulässig: die Ports $0080 bis $0082 gehören den "
              "Bausteinen des PC (DMA, Interrupt-Steuerung, Zeitgeber, Tastatur, CMOS-Uhr). Es "
              "wird $278 verwendet.");
    EXPECT_EQ(e.aLPTbas->text(), "$278");
    EXPECT_EQ(hard_.LptDatenPort.load(), 632);
    EXPECT_EQ(hard_.LptModus.load(), 1);
}

// Against the emulated board: the hardware answers, the test counts the bytes that read 255.
class EditorBoard : public EditorTest {
protected:
    test::EmulatedHardware hw_;
};

// The element pages that the start does not need wait for their first use; each way in builds
// them all, before it reaches them.
TEST_F(EditorSim, PagesWaitForTheirFirstUse) {
    using Use = std::function<void(TfVedit&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"window shown", [](TfVedit& e) { e.show(); }},
        {"tab chosen", [](TfVedit& e) { e.cPage->setCurrentIndex(1); }},
        {"page reached", [](TfVedit& e) { e.SignalPage(); }},
        {"monitor reached", [](TfVedit& e) { e.HardwareMonitor(); }},
        {"element shown", [](TfVedit& e) { e.CurrentElementPage(); }},
        {"name tables shown", [](TfVedit& e) { e.ShowNameTables(); }},
        {"store button", [](TfVedit& e) { e.Button(EditorButton::btnBlockEdit); }},
        {"list", [](TfVedit& e) { e.List(EditorList::liBlock); }},
        {"grid", [](TfVedit& e) { e.Grid(EditorGrid::xSignal); }},
        {"train store placed", [](TfVedit& e) { e.ShowTrainStorePlacement(); }},
        {"operation locked", [](TfVedit& e) { e.SetOperationLocked(true); }},
        {"control enabled", [](TfVedit& e) { e.SetControlEnabled(PanelControl::lBetrStd, false); }},
        {"turnout page", [](TfVedit& e) { e.TurnoutPage(); }},
        {"push-button rows", [](TfVedit& e) { e.TasterRowCount(); }},
        {"special buttons", [](TfVedit& e) { e.SetSoTastRowCount(1); }},
        {"configuration read", [](TfVedit& e) { e.PageValues(); }},
        {"tools menu", [](TfVedit& e) { e.ToolsMenu(); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        TfVedit& e = Start();
        // Built with the window: the configuration and the hardware switch, which the
        // start-up sets. Everything else of the other pages waits, their lists and grids too.
        for (const char* built : {"aBlockK", "btnHard", "btnAlleMelderAus"}) {
            EXPECT_NE(e.findChild<QWidget*>(built), nullptr) << built;
        }
        const char* const waiting[] = {"bNum",    "sIndex",    "zNum",     "btnPult",    "LBox1",
                                       "eBlock",  "wImpuls",   "tTaster",  "btnSchEdit", "liBlock",
                                       "xSignal", "paBereich", "liMelder", "tSoTast",    "mSonst"};
        for (const char* name : waiting) {
            EXPECT_EQ(e.findChild<QWidget*>(name), nullptr) << name;
        }
        use(e);
        for (const char* name : waiting) {
            EXPECT_NE(e.findChild<QWidget*>(name), nullptr) << name;
        }
    }
}

// In a window lower than a page's fields (a small screen), the pages scroll: the page shown can
// be scrolled down to its last field, and a page whose fields fit in the window does not scroll,
// however high another page is.
TEST_F(EditorSim, PagesScrollInAWindowTooLowForThem) {
    TfVedit& e = Start();
    e.resize(790, 640);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    auto* scroll = e.findChild<QScrollArea*>("cPageScroll");
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // A page's new least height reaches the scroll area through a layout request at each level
    // of the tab widget.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    };
    // The page of the tab shown; returns where its last field ends, in the scrolled area.
    auto show = [&](const char* tab) {
        for (int i = 0; i < e.cPage->count(); ++i) {
            if (e.cPage->tabText(i).remove('&') == tab) {
                e.cPage->setCurrentIndex(i);
            }
        }
        settle();
        QWidget* page = e.cPage->currentWidget();
        return page->mapTo(e.cPage, page->childrenRect().bottomLeft()).y();
    };
    auto viewportHigh = [&](int high) {
        e.resize(790, e.height() - scroll->viewport()->height() + high);
        settle();
    };
    const int varex1 = show("Varex 1");
    const int config = show("Config");
    ASSERT_GT(varex1, config + 20);

    // Room for the configuration page's fields (and their margin), not for those of "Varex 1".
    viewportHigh(config + 30);
    show("Config");
    EXPECT_EQ(bar->maximum(), 0) << "the configuration page fits";
    show("Varex 1");
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    EXPECT_LE(varex1 - bar->value(), scroll->viewport()->height()) << "the last field reached";
    show("Config");
    EXPECT_EQ(bar->maximum(), 0) << "back on the configuration page";
}

// Operation locks the train page's functions and the tools menu even while the train page
// waits: the lock builds it.
TEST_F(EditorSim, OperationLockReachesAWaitingPage) {
    TfVedit& e = Start();
    e.SetOperationLocked(true);
    for (const char* name : {"btnZugEdit", "btnZugCreate", "lBetrStd"}) {
        ASSERT_NE(e.findChild<QWidget*>(name), nullptr) << name;
        EXPECT_FALSE(e.findChild<QWidget*>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(e.ToolsMenu().mSonst->menuAction()->isEnabled());
    e.SetOperationLocked(false);
    EXPECT_TRUE(e.findChild<QWidget*>("btnZugEdit")->isEnabled());
    EXPECT_TRUE(e.ToolsMenu().mSonst->menuAction()->isEnabled());
}

// "Alle Melder aus" sits beside the hardware switch, which the start builds; the monitor behind
// it is built by the click.
TEST_F(EditorSim, AlleMelderAusBeforeTheMonitorIsBuilt) {
    TfVedit& e = Start();
    hard_.MelderBelegt[5] = 1;
    hard_.BlockMel[2] = 1;
    e.LockHardwareToSimulation();
    ASSERT_EQ(e.findChild<QWidget*>("LBox9"), nullptr);
    e.btnAlleMelderAus->click();
    EXPECT_EQ(hard_.MelderBelegt[5], 0);
    EXPECT_EQ(hard_.BlockMel[2], 0);
}

// The waiting pages, once built, show what the start-up set on them: the ini file's coil pulse
// times and paternoster fields, and the detector list as the start-up filled it (a card count
// changed but not yet saved leaves the list as it is until "Config sichern").
TEST_F(EditorSim, WaitingPagesShowWhatTheStartUpSetOnThem) {
    WriteIni("[Karten]\nMelder=2\n[Weichen]\nImpuls=150\nPause=400\nImp03=250\n"
             "[Paternoster]\nBereich=12\nESignal=XA\nASignal=XE\n");
    TfVedit& e = Start();
    e.aMelK->setValue(3);
    ASSERT_EQ(e.liMelder, nullptr);
    e.TurnoutPage();
    EXPECT_EQ(e.wImpuls->Text(), "150");
    EXPECT_EQ(e.wPause->Text(), "400");
    EXPECT_EQ(e.wWeiImp[3]->Text(), "250");
    EXPECT_EQ(e.wWeiImp[4]->Text(), "200");
    EXPECT_EQ(e.paBereich->text(), "12");
    EXPECT_EQ(e.paESig->text(), "XA");
    EXPECT_EQ(e.paASig->text(), "XE");
    EXPECT_EQ(e.liMelder->count(), 16);
    EXPECT_FALSE(e.btnConfigSave->isEnabled()) << "building the pages changes nothing";
    e.btnConfigSaveClick();
    EXPECT_EQ(e.liMelder->count(), 24);
}

// Building the waiting pages (their resets fill fields) marks nothing: the editor's data state
// is kept either way.
TEST_F(EditorSim, BuildingThePagesKeepsTheDataState) {
    for (std::uint8_t changed : {0, 1}) {
        TfVedit& e = Start();
        EditGeaendert = changed;
        e.BlockPage();
        EXPECT_EQ(EditGeaendert, changed);
    }
    EditGeaendert = 0;
}

TEST_F(EditorBoard, HardwareTestThresholds) {
    // Default cards: 8 input positions (8 detectors, 2 x 4 block bytes, 4 x 2 aux bytes).
    TfVedit& e = Start();
    ASSERT_EQ(hw_.hard.EinDatenBytes.load(), 8);
    ASSERT_EQ(hw_.hard.PortSimulation(), 0);
    EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden");
    EXPECT_FALSE(e.btnHard->isChecked());
    EXPECT_EQ(HardwareAktiv.load(), 1);
    struct Case {
        int bytes255;
        const char* text;
        bool simulation;
    } cases[] = {{4, "Hardware gefunden", false},
                 {5, "keine Hardware gefunden", true},
                 {8, "keine Hardware gefunden", true},
                 {0, "Hardware gefunden", false}};
    for (const Case& c : cases) {
        hw_.board.ClearInputs();
        for (int i = 1; i <= c.bytes255; ++i) {
            hw_.board.SetRawInput(i, 0xFF);
        }
        // A byte that is not all ones does not count.
        if (c.bytes255 < 8) {
            hw_.board.SetRawInput(8, 0x7F);
        }
        e.TestHW();
        EXPECT_EQ(e.lbHardware->text().toStdString(), c.text) << c.bytes255;
        EXPECT_EQ(e.btnHard->isChecked(), c.simulation) << c.bytes255;
        EXPECT_EQ(HardwareAktiv.load(), c.simulation ? 0 : 1) << c.bytes255;
        EXPECT_EQ(e.btnHard->text(), c.simulation ? "Hardware = False" : "Hardware = True");
    }
}

// The port access on the fake kernel and the fake parallel-port driver: the card behind a
// parallel port at $378 that is also /dev/parport0.
class EditorPorts : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        board_.UseAdapter(0x378);
        test::FakeKernel::Get().Attach(&board_);
        test::FakePpdev::Get().AddPort(0, &board_, 0x378);
        SetVarex(&hard_);
    }
    void TearDown() override {
        EditorTest::TearDown();
        ports_.reset();
        SetVarex(nullptr);
    }
    // The program's start: its ports taken from the ini file (data/port_start.h), then the
    // editor; again after the editor of an earlier start has gone (a new process, which gets
    // the right of the program file again).
    TfVedit& StartWithPorts() {
        editor_.reset();
        ports_.reset();
        test::FakeKernel::Get().SetRight(1);
        ports_ = std::make_unique<test::FakePortStart>(IniFile());
        return Start();
    }
    // Chooses an entry of "Portzugriff" as the user does: the list opened with the keyboard,
    // moved to the entry, taken with the Return key.
    void ChooseAccess(TfVedit& e, const QString& entry) {
        const int wanted = e.aPortzugriff->findText(entry);
        ASSERT_GE(wanted, 0) << entry.toStdString();
        e.aPortzugriff->setFocus();
        while (e.aPortzugriff->currentIndex() != wanted) {
            QTest::keyClick(e.aPortzugriff,
                            e.aPortzugriff->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    test::EmulatedBoard board_;
    test::KernelReset kernel_;
    test::PpdevReset driver_;
    std::unique_ptr<test::FakePortStart> ports_;
    TvarexHard hard_{nullptr};
};

// The ini file chooses the device: the page shows it, the program's port access follows, the
// port is claimed and the card found; the LED option reaches the component.
TEST_F(EditorPorts, IniChoosesTheDeviceAndTheLedOption) {
    WriteIni("[Ports]\nLPT=1\nBasis=$378\nPortzugriff=/dev/parport0\n[Optionen]\nLedAenderung=1\n");
    const std::size_t asked = test::FakeKernel::Get().IopermCalls().size();
    TfVedit& e = StartWithPorts();
    EXPECT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_EQ(e.aPortzugriff->currentText(), "/dev/parport0");
    EXPECT_EQ(GetPortIo().Device(), "/dev/parport0");
    EXPECT_TRUE(e.lbNeustart->isHidden());
    EXPECT_TRUE(test::FakePpdev::Get().Claimed(0));
    EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden");
    EXPECT_TRUE(e.aLedAenderung->isChecked());
    EXPECT_EQ(hard_.LedNurAenderung.load(), 1);
    EXPECT_EQ(test::FakeKernel::Get().IopermCalls().size(), asked) << "no port asked of the kernel";
}

// Chosen on the page, the interface takes effect at the next start: the page says so while it
// shows another interface than the one in effect, nothing of the new one is opened or asked for
// meanwhile, and the card is reached as before. Saved, the next start takes it; chosen as in
// effect again, the note goes and the card is tested again.
TEST_F(EditorPorts, ChoosingTheDeviceOnThePageTakesEffectAtTheNextStart) {
    WriteIni("[Ports]\nLPT=1\nBasis=$378\n");
    {
        TfVedit& e = StartWithPorts();
        e.show();
        ASSERT_EQ(e.aPortzugriff->currentText(), "direkt");
        EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden") << "through the ports themselves";
        EXPECT_TRUE(e.lbNeustart->isHidden());
        EXPECT_FALSE(e.btnConfigSave->isEnabled());
        const std::size_t asked = test::FakeKernel::Get().IopermCalls().size();
        ChooseAccess(e, "/dev/parport0");
        EXPECT_FALSE(e.lbNeustart->isHidden());
        EXPECT_EQ(e.lbNeustart->text(), "Gilt erst nach Neustart");
        EXPECT_NE(e.lbNeustart->toolTip().indexOf("nächsten Start"), -1);
        EXPECT_TRUE(test::FakePpdev::Get().Calls().empty()) << "the device was opened";
        EXPECT_EQ(GetPortIo().Device(), "");
        EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden");
        EXPECT_TRUE(e.btnConfigSave->isEnabled());
        // Another base for the adapter: the same, nothing asked of the kernel.
        ChooseAccess(e, "direkt");
        EXPECT_TRUE(e.lbNeustart->isHidden());
        e.aLPTbas->setFocus();
        e.aLPTbas->selectAll();
        QTest::keyClicks(e.aLPTbas, "$E000");
        QTest::keyClick(e.aLPTbas, Qt::Key_Return);
        EXPECT_FALSE(e.lbNeustart->isHidden());
        EXPECT_EQ(hard_.LptDatenPort.load(), 0x378);
        QTest::mouseClick(e.aISA, Qt::LeftButton);
        EXPECT_FALSE(e.lbNeustart->isHidden());
        EXPECT_EQ(hard_.LptModus.load(), 1);
        EXPECT_EQ(test::FakeKernel::Get().IopermCalls().size(), asked);
        // Back to what is in effect: the note goes, and the card is tested again.
        QTest::mouseClick(e.aLPT, Qt::LeftButton);
        e.aLPTbas->setFocus();
        e.aLPTbas->selectAll();
        QTest::keyClicks(e.aLPTbas, "$378");
        QTest::keyClick(e.aLPTbas, Qt::Key_Return);
        EXPECT_TRUE(e.lbNeustart->isHidden());
        EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden");
        ChooseAccess(e, "/dev/parport0");
        QTest::mouseClick(e.aLedAenderung, Qt::LeftButton);
        EXPECT_EQ(hard_.LedNurAenderung.load(), 1);
        QTest::mouseClick(e.btnConfigSave, Qt::LeftButton);
        TIniFile ini(IniFile());
        EXPECT_EQ(ini.ReadString("Ports", "Portzugriff", ""), "/dev/parport0");
        EXPECT_TRUE(ini.ReadBool("Optionen", "LedAenderung", false));
        EXPECT_FALSE(e.lbNeustart->isHidden()) << "saved, but not in effect before the next start";
    }
    // The next start: through the device.
    TfVedit& e = StartWithPorts();
    EXPECT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_TRUE(e.lbNeustart->isHidden());
    EXPECT_TRUE(test::FakePpdev::Get().Claimed(0));
    EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden");
    EXPECT_TRUE(board_.Faults().empty()) << board_.Faults()[0];
    EXPECT_TRUE(test::FakePpdev::Get().Faults().empty());
}

// The device refused (the user not in group lp): the page tells it, and the start's message
// gives the cause and the remedy; a setting that is no port access is refused with a message
// and "direkt" taken, without opening anything.
TEST_F(EditorPorts, RefusedDeviceAndRefusedSetting) {
    test::FakePpdev::Get().SetInGroupLp(false);
    WriteIni("[Ports]\nLPT=1\nBasis=$378\nPortzugriff=/dev/parport0\n");
    {
        TfVedit& e = StartWithPorts();
        EXPECT_EQ(e.lbHardware->text(), "kein Portzugriff");
        ASSERT_EQ(prompter_.messages.size(), 1u);
        EXPECT_NE(prompter_.messages[0].find("\nUrsache: keine Rechte für /dev/parport0 (EACCES)"),
                  std::string::npos)
            << prompter_.messages[0];
        EXPECT_EQ(test::FakePpdev::Get().OpenFiles(), 0);
    }
    prompter_.messages.clear();
    WriteIni("[Ports]\nLPT=1\nBasis=$378\nPortzugriff=/dev/sda\n");
    const std::size_t calls = test::FakePpdev::Get().Calls().size();
    TfVedit& e = StartWithPorts();
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.front(), PortAccessRefusedText("/dev/sda"));
    EXPECT_EQ(e.aPortzugriff->currentText(), "direkt");
    EXPECT_EQ(GetPortIo().Kind(), "Direkter Portzugriff (ioperm)");
    EXPECT_EQ(test::FakePpdev::Get().Calls().size(), calls) << "nothing opened";
    EXPECT_EQ(e.lbHardware->text(), "Hardware gefunden");
}

} // namespace
} // namespace varex
