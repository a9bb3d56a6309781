// Operation on and off through the main window's buttons: simulation marks of the placed
// trains, the editor's locks, the control thread, the tidy-up with its three-second wait, "AUS",
// refused starts, "Warteliste leeren".
#include "app/program_windows.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "support/app/operation_off.h"
#include "support/emulated_board.h"
#include "support/manual_clock.h"
#include "support/qt/pump_events.h"
#include "support/scripted_prompter.h"
#include "support/stepped_clock.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

class Betrieb : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_betrieb_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
        windows_ = CreateProgramWindows();
        main_ = fTolvane;
        // Stand-ins for the editor's train page and menus that operation locks.
        for (const char* name : {"btnZugEdit", "btnZugCreate"}) {
            auto* b = new QPushButton(fVedit);
            b->setObjectName(name);
        }
        auto* label = new QLabel(fVedit);
        label->setObjectName("lBetrStd");
        auto* menu = new QMenu(fVedit);
        menu->setObjectName("mSonst");
        auto* action = new QAction(fVedit);
        action->setObjectName("mBStd");
    }
    void TearDown() override {
        // Operation off before the windows go.
        test::SwitchOperationOff(*main_, clock_);
        windows_.reset();
        for (int t = 1; t <= 10; ++t) {
            ZugTab[t] = TvarexZug{};
        }
        for (int b = 200; b <= 230; ++b) {
            BlockTab[b] = TvarexBlock{};
        }
        FahrIntervall = 20;
        ProgrammPfadVorgabe.clear();
        std::filesystem::remove_all(dir_);
    }

    // Handles the window's events and lets the control thread's time pass until cond holds.
    bool PumpUntil(const std::function<bool()>& cond) { return test::PumpUntil(clock_, cond); }

    // Enabled state of the five locked editor items, by name.
    std::vector<bool> EditorItemsEnabled() const {
        return {fVedit->findChild<QPushButton*>("btnZugEdit")->isEnabled(),
                fVedit->findChild<QPushButton*>("btnZugCreate")->isEnabled(),
                fVedit->findChild<QLabel*>("lBetrStd")->isEnabled(),
                fVedit->findChild<QMenu*>("mSonst")->menuAction()->isEnabled(),
                fVedit->findChild<QAction*>("mBStd")->isEnabled()};
    }

    // Every entry set in an input image.
    template <typename Image> static std::vector<int> SetEntries(const Image& image) {
        std::vector<int> set;
        for (int i = image.low; i <= image.high; ++i) {
            if (image[i] != 0) {
                set.push_back(i);
            }
        }
        return set;
    }

    std::filesystem::path dir_;
    test::SteppedClock clock_;
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    test::EmulatedHardware emulated_;
    TvarexHard& hard_ = emulated_.hard;
    std::unique_ptr<ProgramWindows> windows_;
    TfTolvane* main_ = nullptr;
};

TEST_F(Betrieb, SimulationMarksThePlacesOfTheTrains) {
    hard_.BlockAnzahl = 10;
    hard_.HBlockAnzahl = 4;
    hard_.MelderAnzahl = 20;
    struct Train {
        int ort;
        std::array<int, 4> detectors; // HPv, HPr, BPv, BPr of the block
    };
    const Train trains[] = {
        {3, {}},              // a block on the block cards
        {12, {}},             // between BlockAnzahl + 1 and 200: nothing
        {203, {}},            // auxiliary block 3
        {210, {0, 7, 9, 0}},  // above the auxiliary range: its first detector, 7
        {211, {0, 0, 0, 0}},  // no detector among the four: nothing
        {212, {25, 2, 0, 0}}, // first detector beyond MelderAnzahl: nothing
        {0, {}},              // not on the layout
        {700, {}},            // no block of the table: nothing
        {220, {0, 0, 0, 15}}, // detector 15
    };
    int t = 1;
    for (const Train& train : trains) {
        ZugTab[t].Ort = static_cast<std::int16_t>(train.ort);
        if (train.ort >= 200 && train.ort <= MaxBloecke) {
            TvarexBlock& b = BlockTab[train.ort];
            b.HPv = static_cast<std::int16_t>(train.detectors[0]);
            b.HPr = static_cast<std::int16_t>(train.detectors[1]);
            b.BPv = static_cast<std::int16_t>(train.detectors[2]);
            b.BPr = static_cast<std::int16_t>(train.detectors[3]);
            b.BPvK = 11; // the other detector fields do not count
        }
        ++t;
    }
    for (const bool simulation : {true, false}) {
        SCOPED_TRACE(simulation ? "simulation" : "hardware");
        hard_.ClearImages();
        main_->lbSimu->setVisible(simulation);
        main_->btnHardwareOn->click();
        ASSERT_TRUE(main_->BetriebAktiv());
        if (simulation) {
            EXPECT_EQ(SetEntries(hard_.BlockMel), std::vector<int>{3});
            EXPECT_EQ(SetEntries(hard_.HBlockMel), std::vector<int>{3});
            EXPECT_EQ(SetEntries(hard_.MelderBelegt), (std::vector<int>{7, 15}));
        } else {
            EXPECT_TRUE(SetEntries(hard_.BlockMel).empty());
            EXPECT_TRUE(SetEntries(hard_.HBlockMel).empty());
            EXPECT_TRUE(SetEntries(hard_.MelderBelegt).empty());
        }
        main_->btnHardwareOff->click();
        ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));
    }
}

TEST_F(Betrieb, OnAndOffThroughTheButtons) {
    hard_.InitHardware(); // the emulated board answers
    test::EmulatedBoard& board = emulated_.board;
    hard_.WeichenAnzahl = 256; // coil chain as long as the board's
    main_->btnNotHalt->setChecked(false);
    main_->lUmlauf->setText("");
    BetriebGeaendert = 0;
    ASSERT_EQ(EditorItemsEnabled(), std::vector<bool>(5, true));
    // The drive stage runs in the thread's first cycle only, so that no later cycle writes the
    // block outputs: a block output switched on then stays on until the tidy-up.
    FahrIntervall = 10000000;
    hard_.SetBlockDrive(1, true, 1, 7);

    main_->btnHardwareOn->click();
    EXPECT_TRUE(main_->BetriebAktiv());
    EXPECT_TRUE(main_->btnHardwareOn->isChecked());
    EXPECT_FALSE(main_->btnHardwareOff->isChecked());
    EXPECT_TRUE(OperationSwitch.load());
    EXPECT_EQ(RunCount.load(), 1);
    EXPECT_EQ(BetriebGeaendert, 0) << "switching operation on changes nothing a save writes";
    EXPECT_TRUE(main_->btnNotHalt->isChecked());
    EXPECT_TRUE(GeneralStop.load());
    EXPECT_EQ(EditorItemsEnabled(), std::vector<bool>(5, false));
    // the control thread works: the watchdog is pulsed
    ASSERT_TRUE(PumpUntil([&] { return board.WatchdogRises() > 12; }));
    ASSERT_TRUE(PumpUntil([&] { return board.BlockOutput(1) != 0; }));

    // a second press while operation runs is ignored
    BetriebGeaendert = 0;
    main_->btnHardwareOn->click();
    EXPECT_EQ(BetriebGeaendert, 0);
    EXPECT_TRUE(main_->btnHardwareOn->isChecked());
    EXPECT_EQ(RunCount.load(), 1);

    // a coil left powered and a block output on: the tidy-up ends both
    hard_.StartTurnoutPulse(2, 1);
    ASSERT_TRUE(board.CoilPower());

    struct Seen {
        int waits = 0;
        std::int64_t ms = 0;
        std::string umlauf;
        bool coilPower = true;
        int runCount = -1;
        int blockOutput = -1;
        std::vector<bool> editor;
        bool restartRefused = false;
    } seen;
    main_->Wait.SetMessageWaiter(
        [&](std::int64_t ms) {
            seen.waits += 1;
            seen.ms = ms;
            seen.umlauf = main_->lUmlauf->text().toStdString();
            seen.coilPower = board.CoilPower();
            seen.runCount = RunCount.load();
            seen.blockOutput = board.BlockOutput(1);
            seen.editor = EditorItemsEnabled();
            // "Varex ein" during the tidy-up is refused and "Varex aus" stays down
            main_->btnHardwareOn->click();
            seen.restartRefused = BetriebGeaendert == 0 && main_->btnHardwareOff->isChecked() &&
                                  !OperationSwitch.load() && RunCount.load() == 0;
            EXPECT_TRUE(clock_.Run(ms));
        },
        std::this_thread::get_id());

    main_->btnHardwareOff->click();
    EXPECT_FALSE(OperationSwitch.load());
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));

    EXPECT_EQ(seen.waits, 1);
    EXPECT_EQ(seen.ms, 3000);
    EXPECT_NE(seen.umlauf, "AUS"); // only after the wait
    EXPECT_FALSE(seen.coilPower);
    EXPECT_EQ(seen.blockOutput, 0);
    EXPECT_EQ(seen.runCount, 0);
    EXPECT_EQ(seen.editor, (std::vector<bool>{true, false, true, false, false}))
        << "the thread's end enables Übernehmen and the hours label, the tidy-up the rest";
    EXPECT_TRUE(seen.restartRefused);

    EXPECT_EQ(main_->lUmlauf->text(), "AUS");
    EXPECT_EQ(main_->lbInfo->text(), "Thread ok");
    EXPECT_TRUE(main_->btnNotHalt->isChecked());
    EXPECT_TRUE(GeneralStop.load());
    EXPECT_EQ(EditorItemsEnabled(), std::vector<bool>(5, true));
    EXPECT_TRUE(main_->btnHardwareOff->isChecked());
    EXPECT_EQ(CommandList.Count(), 0);

    // after the tidy-up a new run starts, and ends again
    main_->btnHardwareOn->click();
    EXPECT_TRUE(main_->BetriebAktiv());
    EXPECT_EQ(RunCount.load(), 1);
    EXPECT_EQ(BetriebGeaendert, 0);
    main_->lUmlauf->setText("");
    main_->btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));
    EXPECT_EQ(seen.waits, 2);
    EXPECT_EQ(main_->lUmlauf->text(), "AUS");
}

TEST_F(Betrieb, GeneralStopCaptionAndLedFollowTheButton) {
    Stellpult.LGHalt = 7;
    hard_.Led1Anzahl = 16;
    auto caption = [this] { return main_->btnNotHalt->palette().color(QPalette::ButtonText); };
    ASSERT_TRUE(main_->btnNotHalt->isChecked());
    EXPECT_EQ(caption(), QColor(255, 0, 0));

    // Released: green, the LED off, the general stop no longer engaged.
    main_->btnNotHalt->click();
    EXPECT_FALSE(main_->btnNotHalt->isChecked());
    EXPECT_FALSE(GeneralStop.load());
    EXPECT_EQ(caption(), QColor(0, 128, 0));
    EXPECT_EQ(hard_.Led1Dat[7].load(), 0);

    // Pressed again: every block output off, red, the LED on.
    hard_.SetBlockDrive(2, true, 0, 3);
    main_->btnNotHalt->click();
    EXPECT_TRUE(main_->btnNotHalt->isChecked());
    EXPECT_TRUE(GeneralStop.load());
    EXPECT_EQ(caption(), QColor(255, 0, 0));
    EXPECT_EQ(hard_.Led1Dat[7].load(), 1);
    EXPECT_EQ(hard_.BlockEin[2].load(), 0);
    Stellpult.LGHalt = 0;
}

TEST_F(Betrieb, ClosingIsRefusedWhileOperationRunsAndOtherwiseEndsTheProgram) {
    int ends = 0;
    main_->ProgramEnd = [&ends] { ++ends; };
    main_->show();
    fVedit->show();
    main_->btnHardwareOn->click();
    ASSERT_TRUE(main_->BetriebAktiv());
    const std::string refusal =
        "Solange der Zugbetrieb aktiv ist, kann das Programm nicht beendet werden!";
    prompter_.messages.clear();
    main_->mnuClose->trigger();
    EXPECT_FALSE(main_->close()); // the window's close button
    EXPECT_EQ(prompter_.messages, (std::vector<std::string>{refusal, refusal}));
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(ends, 0);

    main_->btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));
    // No layout loaded: nothing a save could write, no save question.
    prompter_.messages.clear();
    main_->mnuClose->trigger();
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(ends, 1);
}

TEST_F(Betrieb, WarteListeLeeren) {
    Stellpult.LGHalt = 7;
    hard_.Led1Anzahl = 16;
    main_->lbAListe->setText("2");
    struct Case {
        bool deferred; // a route request waits
        const char* aListe;
    };
    for (const Case& c : {Case{false, "2"}, Case{true, ""}}) {
        SCOPED_TRACE(c.deferred);
        OpenCommandLists();
        if (c.deferred) {
            PushDeferred(CmdSetRoute, 1, 4);
        }
        main_->btnNotHalt->setChecked(false);
        hard_.SetLed(7, 0);
        hard_.SetBlockDrive(2, true, 0, 3);
        main_->mnuWarteliste->trigger();
        EXPECT_TRUE(main_->btnNotHalt->isChecked());
        EXPECT_TRUE(GeneralStop.load());
        EXPECT_EQ(hard_.Led1Dat[7].load(), 1);
        EXPECT_EQ(hard_.BlockEin[2].load(), 0);
        EXPECT_EQ(DeferredList.Count(), 0);
        EXPECT_EQ(main_->lbAListe->text().toStdString(), c.aListe);
        CloseCommandLists();
    }
    Stellpult.LGHalt = 0;
}

} // namespace
} // namespace varex
