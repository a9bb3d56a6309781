// The hardware monitor pages "Varex 1" and "Varex 2" and the train-movement simulation's
// controls, through their widgets.
#include "editor/hardware_monitor.h"

#include "controls/numedit.h"
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/framework.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

using vedit::THardwareMonitor;

TEST(MonitorEntries, Formats) {
    EXPECT_EQ(vedit::ByteEntry(7, 154), "007/ 154");
    EXPECT_EQ(vedit::ByteEntry(7, 0), "007/ -");
    EXPECT_EQ(vedit::ByteEntry(215, 1), "215/ 1");
    EXPECT_EQ(vedit::LedEntry(12, 1), "0012X");
    EXPECT_EQ(vedit::LedEntry(12, 0), "0012o");
    EXPECT_EQ(vedit::LedEntry(2012, 1), "2012X");
    EXPECT_EQ(vedit::OccupancyEntry(3, 1), "003/ X");
    EXPECT_EQ(vedit::OccupancyEntry(320, 0), "320/ -");
}

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_monitor_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
        SetVarex(&program_.hard);
        editor_ = std::make_unique<TfVedit>();
        editor_->show();
        program_.hard.BlockAnzahl = 10;
        program_.hard.HBlockAnzahl = 120;
        program_.hard.MelderAnzahl = 24;
    }
    void TearDown() override {
        editor_.reset();
        ClearLayoutData();
        program_.hard.ClearImages();
        ShowBlock = ShowGleis = ShowWeiche = ShowSignal = ShowSonst = false;
        SetVarex(nullptr);
        ProgrammPfadVorgabe.clear();
        std::filesystem::remove_all(dir_);
    }

    THardwareMonitor& M() { return editor_->HardwareMonitor(); }
    void ShowPage(const char* sheet) {
        editor_->cPage->setCurrentWidget(editor_->cPage->findChild<QWidget*>(sheet));
    }
    static std::vector<std::string> Entries(QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) {
            items.push_back(list->item(i)->text().toStdString());
        }
        return items;
    }
    static std::string Entry(QListWidget* list, int k) {
        return list->item(k)->text().toStdString();
    }
    static QPoint At(QListWidget* list, int k) {
        list->scrollToItem(list->item(k));
        return list->visualItemRect(list->item(k)).center();
    }
    static void Click(QListWidget* list, int k) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(list, k));
    }
    static void DoubleClick(QListWidget* list, int k) {
        const QPoint p = At(list, k);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    }
    std::string StatusPanel0() const {
        return editor_->findChild<QLabel*>("StatBar0")->text().toStdString();
    }

    std::filesystem::path dir_;
    test::SimulatedProgram program_;
    std::unique_ptr<TfVedit> editor_;
};

TEST_F(MonitorTest, Varex1ListsTheOutputImagesWhenShown) {
    program_.hard.BlockDat[7] = 154;
    program_.hard.BlockEin[2] = 1;
    program_.hard.HBlockEin[15] = 1;
    program_.hard.WeichenAnzahl = 3;
    program_.hard.WeichenLage[3] = 2;
    program_.hard.SignalAnzahl = 2;
    program_.hard.Led1Anzahl = 12;
    program_.hard.Led1Dat[12] = 1;
    program_.hard.Led2Anzahl = 1;
    program_.hard.Led3Anzahl = 20;
    program_.hard.Led3Dat[12] = 1;
    ShowPage("shVarex1");
    EXPECT_EQ(M().LBox1->count(), 10);
    EXPECT_EQ(Entry(M().LBox1, 6), "007/ 154");
    EXPECT_EQ(Entry(M().LBox1, 9), "010/ -");
    EXPECT_EQ(Entry(M().LBox2, 1), "002/ 1");
    EXPECT_EQ(M().LBox3->count(), 120);
    EXPECT_EQ(Entry(M().LBox3, 14), "215/ 1");
    EXPECT_EQ(Entry(M().LBox3, 119), "320/ -");
    EXPECT_EQ(Entries(M().LBox4), (std::vector<std::string>{"001/ -", "002/ -", "003/ 2"}));
    EXPECT_EQ(Entries(M().LBox6), (std::vector<std::string>{"001/ -", "002/ -"}));
    EXPECT_EQ(Entry(M().Lled1, 11), "0012X");
    EXPECT_EQ(Entries(M().Lled2), std::vector<std::string>{"1001o"});
    EXPECT_EQ(Entry(M().Lled3, 11), "2012X");
    EXPECT_EQ(Entry(M().Lled3, 10), "2011o");

    // A snapshot: it changes on "Refresh".
    program_.hard.BlockDat[7] = 0;
    EXPECT_EQ(Entry(M().LBox1, 6), "007/ 154");
    QTest::mouseClick(M().btnRefresh1, Qt::LeftButton);
    EXPECT_EQ(Entry(M().LBox1, 6), "007/ -");
}

TEST_F(MonitorTest, Varex2ClickOccupiesAndDoubleClickFrees) {
    program_.hard.BlockMel[4] = 1;
    ShowPage("shVarex2");
    ASSERT_EQ(M().LBox7->count(), 10);
    EXPECT_EQ(Entry(M().LBox7, 0), "001/ -");
    EXPECT_EQ(Entry(M().LBox7, 3), "004/ X");
    EXPECT_EQ(Entry(M().LBox7, 9), "010/ -");
    EXPECT_EQ(M().LBox8->count(), 120);
    EXPECT_EQ(M().LBox9->count(), 24);

    struct Case {
        QListWidget* list;
        int k;
        ImageByte& image;
        const char* occupied;
        const char* free;
    } cases[] = {
        {M().LBox7, 2, program_.hard.BlockMel[3], "003/ X", "003/ -"},
        {M().LBox8, 14, program_.hard.HBlockMel[15], "215/ X", "215/ -"},
        {M().LBox9, 23, program_.hard.MelderBelegt[24], "024/ X", "024/ -"},
    };
    for (const Case& c : cases) {
        Click(c.list, c.k);
        EXPECT_EQ(c.image.load(), 1) << c.occupied;
        EXPECT_EQ(Entry(c.list, c.k), c.occupied);
        DoubleClick(c.list, c.k);
        EXPECT_EQ(c.image.load(), 0) << c.free;
        EXPECT_EQ(Entry(c.list, c.k), c.free);
    }
    // Only the entry clicked changed.
    EXPECT_EQ(program_.hard.BlockMel[4].load(), 1);
    EXPECT_EQ(program_.hard.HBlockMel[14].load(), 0);
}

TEST_F(MonitorTest, AlleMelderAusFreesEveryInputWithTheHardwareSwitchedOff) {
    ShowPage("shVarex2");
    // Without a port driver the start-up found no hardware: simulation.
    ASSERT_EQ(editor_->btnHard->text(), "Hardware = False");
    ASSERT_TRUE(editor_->btnAlleMelderAus->isEnabled());
    program_.hard.BlockMel[200] = 1;
    program_.hard.HBlockMel[256] = 1;
    program_.hard.MelderBelegt[512] = 1;
    program_.hard.MelderBelegt[5] = 1;
    program_.hard.MelderBelegt[0] = 1;
    program_.hard.TasterEin[1536] = 1;
    QTest::mouseClick(M().LBox9->viewport(), Qt::LeftButton, {}, At(M().LBox9, 5));
    QTest::mouseClick(editor_->btnAlleMelderAus, Qt::LeftButton);
    EXPECT_EQ(program_.hard.BlockMel[200].load(), 0);
    EXPECT_EQ(program_.hard.HBlockMel[256].load(), 0);
    EXPECT_EQ(program_.hard.MelderBelegt[512].load(), 0);
    EXPECT_EQ(program_.hard.MelderBelegt[5].load(), 0);
    EXPECT_EQ(program_.hard.TasterEin[1536].load(), 0);
    EXPECT_EQ(program_.hard.MelderBelegt[0].load(), 1); // entry 0 is no detector
    EXPECT_EQ(Entry(M().LBox9, 4), "005/ -");
    EXPECT_EQ(Entry(M().LBox9, 5), "006/ -");

    // "Hardware = True": the inputs are the hardware's, the button cannot be used.
    QTest::mouseClick(editor_->btnHard, Qt::LeftButton);
    EXPECT_EQ(editor_->btnHard->text(), "Hardware = True");
    EXPECT_EQ(HardwareAktiv.load(), 1);
    EXPECT_FALSE(editor_->btnAlleMelderAus->isEnabled());
    QTest::mouseClick(editor_->btnHard, Qt::LeftButton);
    EXPECT_EQ(HardwareAktiv.load(), 0);
    EXPECT_TRUE(editor_->btnAlleMelderAus->isEnabled());
}

TEST_F(MonitorTest, DisplayCheckBoxesSetTheSymbolsCopies) {
    ShowPage("shVarex2");
    QTest::mouseClick(M().cbShowBlock, Qt::LeftButton);
    QTest::mouseClick(M().cbShowSonst, Qt::LeftButton);
    EXPECT_TRUE(ShowBlock);
    EXPECT_TRUE(ShowSonst);
    EXPECT_FALSE(ShowGleis);
    QTest::mouseClick(M().cbShowBlock, Qt::LeftButton);
    EXPECT_FALSE(ShowBlock);
}

class SimulationControls : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        TvarexBlock& b = BlockTab[1];
        b.HPv = 11;
        b.HPr = 12;
        b.BPv = 13;
        b.BPr = 14;
        b.ZugRi = 1;
        TvarexZug& z = ZugTab[7];
        z.Block[1] = 1;
        z.Min = 10;
        z.Vist = 50;
        z.RiIst = 1;
        for (auto& s : z.Str) {
            s = -1;
        }
        ShowPage("shVarex2");
    }
    void Setzen(const char* zug) {
        M().NrZugSimu->SetText(zug);
        QTest::mouseClick(M().btnZugSimuSet, Qt::LeftButton);
    }
};

TEST_F(SimulationControls, StepAndAutoOnTheProgramsClock) {
    EXPECT_FALSE(M().btnZugSimu->isEnabled());
    EXPECT_FALSE(M().btnZugStep->isEnabled());
    Setzen("7");
    ASSERT_TRUE(M().btnZugStep->isEnabled());
    ASSERT_TRUE(M().btnZugSimu->isEnabled());
    EXPECT_EQ(M().Simulation().SimZug, 7);

    QTest::mouseClick(M().btnZugStep, Qt::LeftButton);
    EXPECT_EQ(program_.hard.MelderBelegt[12].load(), 1);
    EXPECT_EQ(M().Simulation().SimPhase, 1);

    QTest::mouseClick(M().btnZugSimu, Qt::LeftButton);
    EXPECT_TRUE(M().ZugSimuRunning());
    EXPECT_TRUE(M().btnZugSimu->isChecked());
    program_.clock.Advance(499);
    M().ZugSimuTick();
    EXPECT_TRUE(M().Simulation().SimGesetzt); // no step yet
    program_.clock.Advance(1);
    M().ZugSimuTick(); // the freeing step
    EXPECT_FALSE(M().Simulation().SimGesetzt);
    program_.clock.Advance(500);
    M().ZugSimuTick();
    EXPECT_EQ(program_.hard.MelderBelegt[14].load(), 1);
    M().ZugSimuTick(); // the same moment: nothing
    EXPECT_EQ(M().Simulation().SimPhase, 2);

    QTest::mouseClick(M().btnZugSimu, Qt::LeftButton);
    EXPECT_FALSE(M().ZugSimuRunning());
    EXPECT_FALSE(M().btnZugSimu->isChecked());
    EXPECT_FALSE(M().btnZugSimu->isEnabled());
    EXPECT_FALSE(M().btnZugStep->isEnabled());
    EXPECT_EQ(M().NrZugSimu->Text(), "0");
    EXPECT_EQ(M().Simulation().SimZug, 0);
    program_.clock.Advance(500);
    M().ZugSimuTick();
    EXPECT_EQ(M().Simulation().SimPhase, 2);
}

// The field takes a train's index: a train number typed in its place (1001, as the layout
// shows it) is refused when the field is left and by "Setzen", with the field's hint in the
// message; nothing is set, "Auto" and "Step" stay off.
TEST_F(SimulationControls, AValueBeyondTheTrainsIsRefusedAndSetsNothing) {
    program_.prompter.messages.clear(); // the start's notice of the simulation
    TNumEdit* field = M().NrZugSimu;
    EXPECT_EQ(field->toolTip().toStdString(), THardwareMonitor::kZugSimuHint);
    editor_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "1001");
    QTest::mouseClick(M().btnZugSimuSet, Qt::LeftButton);
    const std::string hint = THardwareMonitor::kZugSimuHint;
    EXPECT_EQ(program_.prompter.messages,
              (std::vector<std::string>{
                  "'1001' liegt nicht im zulässigen Bereich von 0 bis 400.",
                  "'1001' ist kein Zug. Einzugeben ist der " + hint + ".",
              }));
    EXPECT_EQ(field->Text(), "1001") << "the typed text stays to be put right";
    EXPECT_EQ(M().Simulation().SimZug, 0);
    EXPECT_FALSE(M().btnZugSimu->isEnabled());
    EXPECT_FALSE(M().btnZugStep->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->hasFocus()) << "the focus back in the refused field";

    // No train at all: refused the same way.
    for (const char* none : {"0", "-3", ""}) {
        program_.prompter.messages.clear();
        Setzen(none);
        EXPECT_EQ(program_.prompter.messages,
                  std::vector<std::string>{std::string("'") + none +
                                           "' ist kein Zug. Einzugeben ist der " + hint + "."});
        EXPECT_FALSE(M().btnZugStep->isEnabled());
    }

    // Put right, the train is set.
    program_.prompter.messages.clear();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "7");
    QTest::mouseClick(M().btnZugSimuSet, Qt::LeftButton);
    EXPECT_TRUE(program_.prompter.messages.empty());
    EXPECT_EQ(M().Simulation().SimZug, 7);
    EXPECT_TRUE(M().btnZugStep->isEnabled());
}

TEST_F(SimulationControls, ATrainInNoBlockStopsTheSimulation) {
    ZugTab[7].Block[1] = 0;
    Setzen("7");
    QTest::mouseClick(M().btnZugSimu, Qt::LeftButton);
    program_.clock.Advance(500);
    M().ZugSimuTick();
    EXPECT_FALSE(M().ZugSimuRunning());
    EXPECT_FALSE(M().btnZugSimu->isEnabled());
    EXPECT_FALSE(M().btnZugStep->isEnabled());
    EXPECT_EQ(M().NrZugSimu->Text(), "0");
    EXPECT_EQ(StatusPanel0(), "Zugsimulation beendet: Zug 7 steht in keinem Block");
}

// The two pages as pictures, for a look at them: written when VAREX_RENDER_DIR names a folder.
TEST_F(SimulationControls, PagesRendered) {
    const char* out = std::getenv("VAREX_RENDER_DIR");
    if (out == nullptr) {
        GTEST_SKIP() << "VAREX_RENDER_DIR not set";
    }
    const std::filesystem::path folder(out);
    Setzen("7");
    program_.hard.BlockMel[3] = 1;
    program_.hard.MelderBelegt[2] = 1;
    QTest::mouseClick(M().btnRefresh2, Qt::LeftButton);
    EXPECT_TRUE(editor_->grab().save(QString::fromStdString((folder / "varex2.png").string())));
    program_.hard.BlockDat[7] = 154;
    program_.hard.Led1Anzahl = 40;
    program_.hard.Led1Dat[3] = 1;
    ShowPage("shVarex1");
    EXPECT_TRUE(editor_->grab().save(QString::fromStdString((folder / "varex1.png").string())));
}

} // namespace
} // namespace varex
