#pragma once
// The common ground of the train-run and timetable interpreter tests: the engine fixture with
// the model clock's rate 1, direction changes of 5 drive stages (RWPause 10, FahrIntervall 20),
// trains with the scale 200 .. 1200 standing in their blocks, and routes that the route check
// admits until a test blocks them.
#include "data/block_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "engine/engine_state.h"
#include "support/engine_test.h"
#include "support/train_runs.h"

#include <cstdint>
#include <string>

namespace varex::test {

class TrainRunTest : public EngineTest {
protected:
    TrainRunTest() {
        hard.BlockAnzahl = 20;
        Zeitfaktor = 1;
        RWPause = 10;
        FahrIntervall = 20;
        DeskLeds();
    }
    ~TrainRunTest() override {
        Zeitfaktor = 1;
        RWPause = 1;
    }

    // Train z standing (forward, at Min) in block ort, which is occupied and shows the number
    // text nr, as does the train (also as its saved number); it follows its train run.
    TvarexZug& Train(int z, int ort, const char* nr) {
        TvarexZug& t = layout.Train(z);
        TvarexBlock& b = layout.Block(ort);
        b.Stat = 1;
        b.Zug = static_cast<std::int16_t>(z);
        b.ZugNr = nr;
        t.Ort = static_cast<std::int16_t>(ort);
        t.Block[1] = static_cast<std::int16_t>(ort);
        t.NrFpl = nr;
        t.NrFplAlt = nr;
        t.Min = 200;
        t.Max = 1200;
        t.Vsoll = 200;
        t.Vist = 200;
        t.RiIst = 1;
        t.RiSoll = 1;
        t.bRoute = 1;
        t.LaufFst = -1;
        return t;
    }

    // Routes up to index last, each a forward train route from block 1 to block 30 + its index;
    // the route check admits every one while its target block is free.
    void Routes(int last) {
        layout.Block(1);
        for (int i = StrassenTab.Length(); i <= last; ++i) {
            const int r = layout.Route();
            TvarexStrasse& route = StrassenTab[r];
            route.Von = 1;
            route.Nach = static_cast<std::int16_t>(30 + r);
            route.VR = 1;
            layout.Block(30 + r);
        }
    }
    static TvarexBlock& Target(int route) { return BlockTab[StrassenTab[route].Nach]; }

    // Back to an empty layout (the desk's LEDs as the fixture has them), no recorded calls,
    // no queued commands.
    void ResetLayout() {
        layout.Reset();
        DeskLeds();
        sink.Clear();
        ClearQueue();
    }
    static void DeskLeds() {
        Stellpult.lRte = 101;
        Stellpult.lFpl = 102;
        Stellpult.LRv = 103;
        Stellpult.LRr = 104;
    }
    // Whether a call line beginning with prefix was recorded since the last sink.Clear().
    bool Wrote(const std::string& prefix) const {
        for (const std::string& line : sink.Calls()) {
            if (line.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    // The command lists emptied.
    static void ClearQueue() {
        CloseCommandLists();
        OpenCommandLists();
    }

    // The LED image of chain 1.
    int Led(int n) const { return hard.Led1Dat[n]; }
};

} // namespace varex::test
