// The hardware monitor pages "Varex 1" and "Varex 2" and the train-movement simulation's
// controls, through their widgets.
#include "editor/hardware_monitor.h"

#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "platform/portio.h"
#include "support/emulated_board.h"
#include "support/manual_clock.h"
#include "support/qt/list_clicks.h"
#include "support/recording_port.h"
#include "support/recording_sink.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "support/temp_folder.h"
#include "symbols/framework.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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
    EXPECT_EQ(vedit::ButtonEntry(5, 1), "0005/ X");
    EXPECT_EQ(vedit::ButtonEntry(2012, 0), "2012/ -");
}

// The editor's window shown with a program folder of its own, for the hardware monitor's pages.
class MonitorWindowTest : public ::testing::Test {
protected:
    void OpenEditor() {
        ProgrammPfadVorgabe = temp_.Dir().string() + "/";
        editor_ = std::make_unique<TfVedit>();
        editor_->show();
    }
    THardwareMonitor& M() { return editor_->HardwareMonitor(); }
    void ShowPage(const char* sheet) {
        editor_->cPage->setCurrentWidget(editor_->cPage->findChild<QWidget*>(sheet));
    }
    static std::string Entry(QListWidget* list, int k) {
        return list->item(k)->text().toStdString();
    }

    test::TempFolder temp_{"monitor"};
    std::unique_ptr<TfVedit> editor_;
};

class MonitorTest : public MonitorWindowTest {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        OpenEditor();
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
    }

    static std::vector<std::string> Entries(QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) {
            items.push_back(list->item(i)->text().toStdString());
        }
        return items;
    }
    std::string StatusPanel0() const {
        return editor_->findChild<QLabel*>("StatBar0")->text().toStdString();
    }

    test::SimulatedProgram program_;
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
        test::ClickItem(c.list, c.k);
        EXPECT_EQ(c.image.load(), 1) << c.occupied;
        EXPECT_EQ(Entry(c.list, c.k), c.occupied);
        test::DoubleClickItem(c.list, c.k);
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
    QTest::mouseClick(M().LBox9->viewport(), Qt::LeftButton, {}, test::ItemCenter(M().LBox9, 5));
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

    // "Zusatzinformationen" > "Anzeigen": the queued and deferred commands announced.
    EXPECT_FALSE(ShowErr.load());
    QTest::mouseClick(M().cbAnzeigen, Qt::LeftButton);
    EXPECT_TRUE(ShowErr.load());
    {
        test::RecordingSink sink;
        test::ScopedSink scoped(sink);
        OpenCommandLists(); // operation on
        QueueTurnout(1, 5);
        CloseCommandLists();
        EXPECT_EQ(sink.Text(PanelControl::lbInfo), "Liste: (1)  Weiche 5 rechts");
    }
    QTest::mouseClick(M().cbAnzeigen, Qt::LeftButton);
    EXPECT_FALSE(ShowErr.load());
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

// Without ports the card cannot be tested: each test says why, and changes nothing.
TEST_F(MonitorTest, CardTestWithoutPortsSaysWhy) {
    program_.hard.Led1Anzahl = 8;
    ShowPage("shVarex1");
    program_.prompter.messages.clear();
    test::DoubleClickItem(M().Lled1, 2);
    EXPECT_EQ(program_.hard.Led1Dat[3].load(), 0);
    EXPECT_EQ(Entry(M().Lled1, 2), "0003o");
    ShowPage("shVarex2");
    QTest::mouseClick(M().btnLesen, Qt::LeftButton);
    EXPECT_FALSE(M().btnLesen->isChecked());
    EXPECT_FALSE(M().Reading());
    EXPECT_EQ(program_.prompter.messages,
              std::vector<std::string>(2, PortAccessInfo(program_.hard)));
    EXPECT_EQ(program_.prompter.messages[0].rfind(
                  "Kein Portzugriff: Programm läuft als Simulation.\nUrsache: das System bietet "
                  "keinen Portzugriff (ENOSYS)",
                  0),
              0u);
}

// The card's wiring, one output and one input at a time, against the emulated board: what a
// double click on "Varex 1" switches, and what "Karte lesen" on "Varex 2" reads.
class CardTest : public MonitorWindowTest {
protected:
    void SetUp() override {
        OpenEditor();
        ASSERT_EQ(hw_.hard.PortSimulation(), 0);
        TvarexHard& h = hw_.hard;
        h.BlockAnzahl = 4;
        h.HBlockAnzahl = 8;
        h.MelderAnzahl = 8;
        h.WeichenAnzahl = 8;
        h.SignalAnzahl = 16;
        h.Taster1Anzahl = 32;
        h.Led1Anzahl = 32;
        h.Led3Anzahl = 32;
        h.EinDatenBytes = 32;
        prompter_.messages.clear();
    }
    void TearDown() override {
        editor_.reset();
        hw_.hard.ClearImages();
        ProgrammPfadVorgabe.clear();
    }

    test::ManualClock clock_;
    test::ScopedClock scopedClock_{clock_};
    test::ScriptedPrompter prompter_;
    // The coil chains as long as the turnouts' and signal coils' counts below make them.
    test::EmulatedHardware hw_{test::BoardShape{16, 16, 1600, 800, 800, 1024}};
};

TEST_F(CardTest, OutputsAreSwitchedOneAtATimeAtTheCard) {
    test::EmulatedBoard& board = hw_.board;
    ShowPage("shVarex1");
    // An LED on, and off again.
    test::DoubleClickItem(M().Lled1, 4);
    EXPECT_TRUE(board.Led(1, 5));
    EXPECT_EQ(board.LedsOn(1), 1);
    EXPECT_EQ(Entry(M().Lled1, 4), "0005X");
    test::DoubleClickItem(M().Lled1, 4);
    EXPECT_FALSE(board.Led(1, 5));
    EXPECT_EQ(Entry(M().Lled1, 4), "0005o");
    test::DoubleClickItem(M().Lled3, 11);
    EXPECT_TRUE(board.Led(3, 12));
    EXPECT_EQ(Entry(M().Lled3, 11), "2012X");

    // A block's drive power at the test step, forward; a second block at another step.
    test::DoubleClickItem(M().LBox2, 1);
    EXPECT_EQ(board.BlockOutput(2), 0x48);
    EXPECT_EQ(Entry(M().LBox1, 1), "002/ 72");
    EXPECT_EQ(Entry(M().LBox2, 1), "002/ 1");
    M().eStufe->SetText("9");
    test::DoubleClickItem(M().LBox1, 2);
    EXPECT_EQ(board.BlockOutput(3), 0x98);
    test::DoubleClickItem(M().LBox1, 2);
    EXPECT_EQ(board.BlockOutput(3), 0x00);
    // An auxiliary block's power: auxiliary block 3 through block 2's card, bit 0.
    test::DoubleClickItem(M().LBox3, 2);
    EXPECT_EQ(board.BlockOutput(2), 0x49);
    EXPECT_EQ(Entry(M().LBox3, 2), "203/ 1");

    // A turnout throws over at each double click: the other coil, for its card's pulse time.
    test::DoubleClickItem(M().LBox4, 2);
    EXPECT_EQ(Entry(M().LBox4, 2), "003/ 1");
    test::DoubleClickItem(M().LBox4, 2);
    EXPECT_EQ(Entry(M().LBox4, 2), "003/ 2");
    // A signal coil for the default pulse time.
    test::DoubleClickItem(M().LBox6, 4);
    const auto spans = board.CoilSpans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].coil, (test::CoilEvent{test::CoilEvent::Turnout, 5}));
    EXPECT_EQ(spans[1].coil, (test::CoilEvent{test::CoilEvent::Turnout, 6}));
    EXPECT_EQ(spans[2].coil, (test::CoilEvent{test::CoilEvent::Signal, 5}));
    EXPECT_EQ(spans[0].off - spans[0].on, KartenImpulse[1].load());
    EXPECT_EQ(spans[2].off - spans[2].on, ImpulsStandard.load());
    EXPECT_TRUE(board.PoweredCoils().empty());
    EXPECT_FALSE(board.TwoCoilsEverPowered());
    EXPECT_TRUE(board.Faults().empty());
    EXPECT_TRUE(prompter_.messages.empty());
}

// What the test switched on lasts while its page shows and operation is off: leaving the page,
// and the start of operation, switch it off at the card; while operation is locked, nothing is
// switched.
TEST_F(CardTest, TestEndsWithThePageAndBeforeOperation) {
    test::EmulatedBoard& board = hw_.board;
    TvarexHard& h = hw_.hard;
    ShowPage("shVarex1");
    test::DoubleClickItem(M().LBox2, 0);
    test::DoubleClickItem(M().LBox3, 1); // auxiliary block 2: block 1's card, bit 1
    test::DoubleClickItem(M().Lled1, 6);
    ASSERT_EQ(board.BlockOutput(1), 0x4A);
    ASSERT_TRUE(board.Led(1, 7));
    ShowPage("shConfig");
    EXPECT_EQ(board.BlockOutput(1), 0x00);
    EXPECT_FALSE(board.Led(1, 7));
    EXPECT_EQ(h.BlockEin[1].load(), 0);
    EXPECT_EQ(h.HBlockEin[2].load(), 0);
    EXPECT_EQ(h.Led1Dat[7].load(), 0);

    ShowPage("shVarex1");
    test::DoubleClickItem(M().LBox2, 0);
    test::DoubleClickItem(M().Lled1, 6);
    ASSERT_EQ(board.BlockOutput(1), 0x48);
    editor_->SetOperationLocked(true);
    EXPECT_EQ(board.BlockOutput(1), 0x00);
    EXPECT_FALSE(board.Led(1, 7));
    EXPECT_EQ(Entry(M().LBox2, 0), "001/ -");
    // Locked by operation: refused, nothing at the card.
    board.ClearLog();
    test::DoubleClickItem(M().Lled1, 6);
    test::DoubleClickItem(M().LBox4, 0);
    EXPECT_TRUE(board.RegisterLog().empty());
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>(2, "Nicht möglich, solange der Zugbetrieb aktiv ist!"));
    editor_->SetOperationLocked(false);
    // While the control thread runs (its command lists open), likewise.
    prompter_.messages.clear();
    OpenCommandLists();
    test::DoubleClickItem(M().Lled1, 6);
    CloseCommandLists();
    EXPECT_TRUE(board.RegisterLog().empty());
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"Nicht möglich, solange der Zugbetrieb aktiv ist!"});
}

TEST_F(CardTest, ReadingTheCardShowsOneDetectorAndOneButtonAtATime) {
    test::EmulatedBoard& board = hw_.board;
    ShowPage("shVarex2");
    board.SetDetector(3);
    board.SetChainButton(1005);
    board.SetBlockCardButton(2);
    QTest::mouseClick(M().btnLesen, Qt::LeftButton);
    ASSERT_TRUE(M().Reading());
    EXPECT_TRUE(M().btnLesen->isChecked());
    EXPECT_EQ(Entry(M().LBox9, 2), "003/ X");
    EXPECT_EQ(Entry(M().LBox9, 3), "004/ -");
    // The buttons by their numbers: 8 of the block cards, 8 of the auxiliary cards, 32 of
    // chain 1.
    ASSERT_EQ(M().LBox10->count(), 48);
    EXPECT_EQ(Entry(M().LBox10, 0), "0001/ -");
    EXPECT_EQ(Entry(M().LBox10, 1), "0002/ X");
    EXPECT_EQ(Entry(M().LBox10, 8), "0257/ -");
    EXPECT_EQ(Entry(M().LBox10, 20), "1005/ X");
    EXPECT_EQ(Entry(M().LBox10, 47), "1032/ -");

    // Every 100 ms of the program's clock.
    board.SetDetector(3, false);
    board.SetDetector(4);
    clock_.Advance(99);
    M().LesenTick();
    EXPECT_EQ(Entry(M().LBox9, 2), "003/ X");
    clock_.Advance(1);
    M().LesenTick();
    EXPECT_EQ(Entry(M().LBox9, 2), "003/ -");
    EXPECT_EQ(Entry(M().LBox9, 3), "004/ X");

    // Operation takes the inputs over: the reading stops, and reads no more.
    editor_->SetOperationLocked(true);
    EXPECT_FALSE(M().Reading());
    EXPECT_FALSE(M().btnLesen->isChecked());
    const int loads = board.InputLoads();
    clock_.Advance(200);
    M().LesenTick();
    EXPECT_EQ(board.InputLoads(), loads);
    editor_->SetOperationLocked(false);

    // Leaving the page stops it too; pressed again, it stops.
    QTest::mouseClick(M().btnLesen, Qt::LeftButton);
    ASSERT_TRUE(M().Reading());
    ShowPage("shVarex1");
    EXPECT_FALSE(M().Reading());
    ShowPage("shVarex2");
    QTest::mouseClick(M().btnLesen, Qt::LeftButton);
    QTest::mouseClick(M().btnLesen, Qt::LeftButton);
    EXPECT_FALSE(M().Reading());
    EXPECT_TRUE(prompter_.messages.empty());
}

// The configuration page with the hardware test's longest result, a port that is not
// bidirectional, as a picture for a look at it: written when VAREX_RENDER_DIR names a folder.
TEST_F(CardTest, ConfigPageRendered) {
    const char* out = std::getenv("VAREX_RENDER_DIR");
    if (out == nullptr) {
        GTEST_SKIP() << "VAREX_RENDER_DIR not set";
    }
    // The adapter at $E000 in effect (as a start with that ini file takes it), and the page
    // showing it.
    hw_.UseAdapter(0xE000);
    hw_.board.SetBidirectional(false);
    hw_.hard.LptModus = 1;
    hw_.hard.SetLptBasis(0xE000);
    hw_.hard.InitHardware();
    editor_->aLPT->setChecked(true);
    editor_->aLPTbas->setText("$E000");
    editor_->TestHW();
    ASSERT_EQ(editor_->lbHardware->text(), "Port nicht bidirektional");
    ShowPage("shConfig");
    EXPECT_TRUE(editor_->grab().save(
        QString::fromStdString((std::filesystem::path(out) / "config.png").string())));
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
    program_.hard.Taster1Anzahl = 32;
    program_.hard.TasterEin[515] = 1;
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
