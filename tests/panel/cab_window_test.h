#pragma once
// The common ground of the cab's window tests: the main window on the manual clock, a
// simulated port, the desk's cab LEDs at 11 .. 19, recorded sounds and messages, and the
// engine tests' layout builder (blocks with symbols on no view, named trains).
#include "data/block_tab.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/cab_display.h"
#include "engine/engine_state.h"
#include "engine/route_labels.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/portio.h"
#include "support/engine_layout.h"
#include "support/manual_clock.h"
#include "support/recording_player.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace varex::test {

class CabWindowTest : public ::testing::Test {
protected:
    CabWindowTest() {
        SetVarex(&hard);
        SetSoundPlayer(&player);
        hard.Led1Anzahl = 800;
        TvarexPult& p = Stellpult;
        p.LRv = 11;
        p.LRr = 12;
        p.LRangier = 13;
        p.LInAct = 14;
        p.LEHalt = 15;
        p.LKU = 16;
        p.LFstH = 17;
        p.lFpl = 18;
        p.lRte = 19;
        CabTrain = 0;
        CabSliderValue = 0;
        ResetRouteLabels();
        ResetCabDisplay();
        w = std::make_unique<TfTolvane>();
    }
    ~CabWindowTest() override {
        w.reset();
        CabTrain = 0;
        CabSliderValue = 0;
        SetSoundPlayer(nullptr);
        SetVarex(nullptr);
    }

    // Train z (range 50 .. 250, standing, forward) placed in block b and listed.
    TvarexZug& Placed(int z, int b) {
        TvarexZug& zug = layout.Train(z);
        layout.Block(b);
        zug.Min = 50;
        zug.Max = 250;
        zug.Vsoll = zug.Vist = 50;
        zug.Ort = static_cast<std::int16_t>(b);
        zug.Block[1] = static_cast<std::int16_t>(b);
        zug.RiSoll = zug.RiIst = 1;
        BlockTab[b].Zug = static_cast<std::int16_t>(z);
        BlockTab[b].Stat = 1;
        w->TrainListAdd(z, b);
        return zug;
    }
    // The cell texts of the list's data rows, "|" between the rows, "," between the columns
    // 0 and 1.
    std::string Rows() const {
        std::string s;
        for (int r = 1; r < w->grdZug->rowCount(); ++r) {
            const QTableWidgetItem* a = w->grdZug->item(r, 0);
            const QTableWidgetItem* b = w->grdZug->item(r, 1);
            s += (r > 1 ? "|" : "") + (a ? a->text().toStdString() : std::string()) + "," +
                 (b ? b->text().toStdString() : std::string());
        }
        return s;
    }
    bool Lit(int led) const { return hard.Led1Dat[led] != 0; }

    ManualClock clock;
    ScopedClock scopedClock{clock};
    ScriptedPrompter prompter;
    SimulatedPortIo sim;
    ScopedPortIo scopedIo{sim};
    TvarexHard hard{&sim};
    RecordingPlayer player;
    EngineLayout layout;
    std::unique_ptr<TfTolvane> w;
};

} // namespace varex::test
