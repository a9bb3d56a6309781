// The route words through the main window's command line: a route entered by clicking its
// signals or typed, "F," with its release, "FA," and "FHA,", and the element-wise release with
// "KF1"/"KF2", with the replies, the sound and the commands queued.
#include "commands/words_release.h"
#include "data/block_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/portio.h"
#include "support/engine_layout.h"
#include "support/manual_clock.h"
#include "support/recording_layout_windows.h"
#include "support/recording_player.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/create.h"
#include "symbols/framework.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

using Texts = std::vector<std::string>;

// Blocks 1 to 3 ("30B1" ..) with symbols; block b has the forward signal b - 1 ("10S0" ..).
// Train route 0 "10S0-10S2" and shunting route 1 "10S0.10S2" run forward from block 1 to block
// 3 over block 2, with the turnout settings "12R1" and "13l". Route 2 "10S2-10S0" starts at
// block 3 and is set.
class VerarbRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        SetSoundPlayer(&player_);
        w_ = std::make_unique<TfTolvane>();
        OpenCommandLists(); // operation on
        layout_.Reset();
        for (int b = 1; b <= 3; ++b) {
            TvarexBlock& block = layout_.Block(b);
            block.Lupe = 1;
            block.Len = 40;
        }
        for (int i = 0; i <= 2; ++i) {
            layout_.Signal();
            BlockTab[i + 1].SigV = static_cast<std::int16_t>(i);
            ArToSignal(i);
        }
        layout_.Turnout(12);
        layout_.Turnout(13).Links = 1;
        Route("10S0-10S2", 0);
        Route("10S0.10S2", 1);
        const int back = Route("10S2-10S0", 0);
        StrassenTab[back].Von = 3;
        StrassenTab[back].Nach = 1;
        BlockTab[3].FstStart = static_cast<std::int16_t>(back);
        TNameGrid& grid = NameGrid(EditorGrid::xSignal);
        grid.SetCount(3);
        for (int i = 0; i <= 2; ++i) {
            grid.Set(i, "10S" + std::to_string(i), IntToStrZero(i, 3));
        }
        test::RecordingLayoutWindows windows;
        CreateSymbols(TLayoutTable::Strassen, windows);
    }
    void TearDown() override {
        CloseCommandLists();
        w_.reset();
        layout_.Reset();
        FaeZuruecksetzen();
        SetSoundPlayer(nullptr);
        SetVarex(nullptr);
    }

    int Route(const char* name, int rs) {
        const int r = layout_.Route();
        TvarexStrasse& route = StrassenTab[r];
        route.Kennung = name;
        route.Von = 1;
        route.Nach = 3;
        route.VR = 1;
        route.RS = static_cast<std::int16_t>(rs);
        route.StartS = 0;
        route.ZielS = 2;
        test::SetElement(route, 0, 2, "B");
        route.Weiche[0] = "12R1";
        route.Weiche[1] = "13l";
        return r;
    }

    // Route 0 as the control thread leaves it once it is set.
    static void SetRoute0() {
        BlockTab[1].RiSig = 1;
        BlockTab[1].FstStart = 0;
        BlockTab[2].Stat = 2;
        BlockTab[2].RiSig = 3;
        BlockTab[3].Stat = 2;
        BlockTab[3].FstZiel = 0;
        SignalTab[0].FstStart = 0;
        SignalTab[0].Wert = 1;
        SignalTab[2].FstZiel = 0;
        StrassenTab[0].Aktiv = 1;
        WeichenTab[12].Fst = 0;
        WeichenTab[12].VrMa = 1;
        WeichenTab[13].VrMa = 1;
        WeichenTab[13].ShMa = 1;
    }

    void Write(const std::string& text) {
        w_->lbEin->clear();
        AppendCommand(text, SetPromptMode::Verarbeiten);
    }
    // A command with its release: "Verarbeiten", then "KF1" and "KF2" while they are asked for.
    void Release(const std::string& text) {
        Write(text);
        w_->btnVerarb->click();
        if (w_->btnKF1->isEnabled()) {
            w_->btnKF1->click();
            w_->btnKF2->click();
        }
    }
    // Types the text on the keyboard (letters, digits, ",", "." and "-").
    void Type(const std::string& text) {
        for (char c : text) {
            Qt::Key key = Qt::Key_unknown;
            if (c >= 'A' && c <= 'Z') {
                key = static_cast<Qt::Key>(Qt::Key_A + (c - 'A'));
            } else if (c >= '0' && c <= '9') {
                key = static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
            } else if (c == ',') {
                key = Qt::Key_Comma;
            } else if (c == '.') {
                key = Qt::Key_Period;
            } else if (c == '-') {
                key = Qt::Key_Minus;
            }
            ASSERT_NE(key, Qt::Key_unknown) << c;
            QTest::keyClick(w_.get(), key);
        }
    }
    std::string Ein() const { return w_->lbEin->text().toStdString(); }
    std::string VQ() const { return w_->lbVQ->text().toStdString(); }
    std::string ZW() const { return w_->lbZW->text().toStdString(); }
    static Texts Queued() { return CommandList.Items(); }
    static std::string Text(int art, int r) { return CommandText(art, StrassenTab[r].VR, r); }

    test::SimulatedProgram program_;
    test::RecordingPlayer player_;
    test::EngineLayout layout_;
    std::unique_ptr<TfTolvane> w_;
};

TEST_F(VerarbRoutes, RouteEnteredByClickingItsSignals) {
    SymSignale.At(0).RouteClick();
    SymSignale.At(2).RouteClick();
    EXPECT_EQ(Ein(), "10S0.10S2");
    EXPECT_EQ(SymSignale.At(0).Markiert, 1);

    // a "." route into an occupied target is refused
    BlockTab[3].Stat = 1;
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "10S0.10S2  abgewiesen");
    EXPECT_EQ(player_.played, Texts{"err2.wav"});
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(SymSignale.At(0).Markiert, 0);
    EXPECT_EQ(SymSignale.At(2).Markiert, 0);

    // typed as a "-" route it is set, after the release of the route starting at its target
    Write("10S0-10S2");
    w_->btnVerarb->click();
    EXPECT_EQ(Queued(), (Texts{Text(CmdReleaseRoute, 2), Text(CmdSetRoute, 0)}));
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(player_.played, Texts{"err2.wav"});
}

TEST_F(VerarbRoutes, RouteWithFAndItsRelease) {
    StrassenTab[1].Kennung = "F,10S0.10S2";
    test::RecordingLayoutWindows windows;
    CreateSymbols(TLayoutTable::Strassen, windows);
    Write("F,10S0.10S2");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "F,10S0.10S2 KF ohne Zählung - \"KF1\" BEDIENEN");
    w_->btnKF1->click();
    EXPECT_TRUE(Queued().empty());
    w_->btnKF2->click();
    EXPECT_EQ(Queued(), Texts{Text(CmdSetRoute, 1)});
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(ZW(), "0000");

    // a name of no route is refused at once
    Release("F,10S0.10S1");
    EXPECT_EQ(VQ(), "F,10S0.10S1  abgewiesen");
    // a route whose VR is 0 is never queued
    OpenCommandLists();
    StrassenTab[1].VR = 0;
    Release("F,10S0.10S2");
    EXPECT_EQ(VQ(), "F,10S0.10S2  abgewiesen");
    EXPECT_TRUE(Queued().empty());
}

TEST_F(VerarbRoutes, FhaWhileTheStartSignalShowsProceed) {
    SetRoute0();
    Release("FHA,10S2");
    EXPECT_EQ(ZW(), "0001"); // counted at the check, which passes
    EXPECT_EQ(VQ(), "FHA,10S2  abgewiesen");
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(SignalTab[2].FstZiel, 0);

    // "FA," does not wait for the stop aspect
    Release("FA,10S2");
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(Queued(), Texts{Text(CmdCancelRoute, 0)});
    EXPECT_EQ(SignalTab[2].FstZiel, -1);
    EXPECT_EQ(ZW(), "0001");

    // once the start signal shows stop, "FHA," is carried out
    OpenCommandLists();
    SignalTab[2].FstZiel = 0;
    SignalTab[0].Wert = 0;
    Release("FHA,10S2");
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(Queued(), Texts{Text(CmdCancelRoute, 0)});
    EXPECT_EQ(ZW(), "0002");
}

TEST_F(VerarbRoutes, FaOfRouteWithVrZero) {
    SetRoute0();
    StrassenTab[0].VR = 0;
    FaeStrasse = 0;
    FaeElement = 0;
    Release("FA,10S2");
    EXPECT_EQ(VQ(), "FA,10S2  abgewiesen");
    EXPECT_EQ(SignalTab[2].FstZiel, 0);
    EXPECT_EQ(FaeStrasse, 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(VerarbRoutes, ElementWiseReleaseWithCounting) {
    SetRoute0();
    Release("FHAE,30B1"); // chooses the route and releases its start
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(ZW(), "0001");
    EXPECT_EQ(FaeStrasse, 0);
    EXPECT_EQ(SignalTab[0].FstStart, -1);

    Release("FHAE,30B2");
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(BlockTab[2].Stat, 0);
    EXPECT_EQ(Queued(), Texts{CommandText(CmdSignal, 0, 1)});

    // the final release waits for turnout 12 and changes nothing meanwhile
    Release("FHAE,30B3");
    EXPECT_EQ(VQ(), "FHAE,30B3  abgewiesen");
    EXPECT_EQ(WeichenTab[13].ShMa, 1);
    EXPECT_EQ(BlockTab[3].Stat, 2);
    EXPECT_EQ(StrassenTab[0].Aktiv, 1);

    Write("FHAE,20W12");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "FHAE,20W12 KF mit Zählung - \"KF1\" BEDIENEN");
    w_->btnKF1->click();
    w_->btnKF2->click();
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(WeichenTab[12].Fst, -1);
    EXPECT_EQ(WeichenTab[13].ShMa, 0); // the flank setting that follows "12R1"

    Release("FHAE,30B3");
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(StrassenTab[0].Aktiv, 0);
    EXPECT_EQ(BlockTab[3].Stat, 0);
    EXPECT_EQ(WeichenTab[13].ShMa, 0); // lowered once
    EXPECT_EQ(WeichenTab[13].VrMa, 0);
    EXPECT_EQ(FaeStrasse, -1);
    EXPECT_EQ(ZW(), "0005");
}

// While "SBE," awaits "KF1", the line is erased and a word with a counted release typed: it is
// a new command, checked, counted and released on its own, never released by the "KF1"/"KF2"
// of the one before.
TEST_F(VerarbRoutes, ATypedCommandDoesNotTakeOverThePendingRelease) {
    SetRoute0();
    SignalTab[0].Wert = 0; // the start signal shows stop: "FHA," is carried out
    layout_.Turnout(14);
    struct Case {
        const char* typed;
        Texts queued;
    };
    const Case cases[] = {
        {"FHA,10S2", Texts{Text(CmdCancelRoute, 0)}},
        {"WHU,20W14", Texts{CommandText(CmdTurnout, 2, 14)}},
    };
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenCommandLists();
        Write("SBE,10S1");
        w_->btnVerarb->click();
        ASSERT_EQ(VQ(), "SBE,10S1 KF ohne Zählung - \"KF1\" BEDIENEN");
        QTest::keyClick(w_.get(), Qt::Key_Backspace);
        EXPECT_EQ(Ein(), "");
        EXPECT_EQ(VQ(), "");
        Type(c.typed);
        ASSERT_EQ(Ein(), c.typed);
        w_->btnVerarb->click();
        EXPECT_EQ(VQ(), c.typed + std::string(" KF mit Zählung - \"KF1\" BEDIENEN"));
        EXPECT_EQ(ZW(), IntToStrZero(++counter, 4));
        EXPECT_TRUE(Queued().empty());
        w_->btnKF1->click();
        EXPECT_EQ(VQ(), "\"KF2\" BEDIENEN");
        w_->btnKF2->click();
        EXPECT_EQ(VQ(), "");
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(SignalTab[1].Auto, 0) << "SBE, was never carried out";
        EXPECT_EQ(ZW(), IntToStrZero(counter, 4));
    }
}

} // namespace
} // namespace varex
