// The self-check of the control thread's memories: a write that a memory cannot see (made here
// through a reference taken from the const table, as a writer that took its pointer once and
// writes through it later would) makes the memory pass over what changed; the check stops at the
// first difference and names the stage, the element and the field. Nothing happens when nothing
// was missed. Whatever a full handling can change is compared (the counted and the plain record
// tables, the output images, the desk's records, the globals, the panel), each planted here as a
// full handling's only effect; what it changed is put back, so that the check never mends what
// the stage left. A test program notices the check switched off.
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/melder_tab.h"
#include "data/name_tables.h"
#include "data/schalter_tab.h"
#include "data/stellpult.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "engine/engine_state.h"
#include "engine/keys.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "support/engine_test.h"
#include "support/self_check_guard.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

// A record written without its table knowing (the mistake the check is there to find).
template <typename T> T& Unseen(const T& record) {
    return const_cast<T&>(record);
}

class SelfCheckTest : public test::EngineTest {
protected:
    SelfCheckTest() {
        SetSelfCheckFailure([this](const std::string& text) { failures.push_back(text); });
        HardwareAktiv = 0;
        MelderIntervall = 20;
        hard.BlockAnzahl = 5;
        for (int b = 1; b <= 5; ++b) {
            layout.Block(b);
        }
        track = layout.Track();
        GleisTab[track].Melder = 0;
        GleisTab[track].Block = 4;
        crossing = layout.Crossing();
        BahnUGTab[crossing].Block = 4;
        BlockTab[4].Stat = 2;
        thread = std::make_unique<trdAction>(hard);
    }
    ~SelfCheckTest() override {
        thread.reset();
        SetSelfCheckFailure(nullptr);
    }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1);
            thread->Cycle();
        }
    }

    std::vector<std::string> failures;
    std::unique_ptr<trdAction> thread;
    int track = 0;
    int crossing = 0;
};

TEST_F(SelfCheckTest, NamesStageElementAndFieldOfWhatAMemoryMissed) {
    if (!kSelfCheck) {
        GTEST_SKIP() << "a build without the self-check";
    }
    struct Case {
        const char* name;
        std::function<void()> write;
        std::vector<std::string> named; // in the first report
    };
    const Case cases[] = {
        {"a block's detector field",
         [this] {
             Unseen(std::as_const(BlockTab)[2]).HPv = 7;
             hard.MelderBelegt[7] = 1;
         },
         {"stage \"Block\"", "Block 2", "BlockTab[2].Stat"}},
        {"a track's status",
         [this] { Unseen(std::as_const(GleisTab)[track]).Status = 0; },
         {"stage \"Gleise\"", "GleisTab[0].Status"}},
        {"a crossing's status",
         [this] { Unseen(std::as_const(BahnUGTab)[crossing]).Status = 0; },
         {"stage \"BahnUG\"", "BahnUGTab[0].Status"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cycles(5);
        EXPECT_TRUE(failures.empty()) << failures.front();
        c.write();
        Cycles(1);
        ASSERT_FALSE(failures.empty());
        for (const std::string& part : c.named) {
            EXPECT_NE(failures.front().find(part), std::string::npos) << failures.front();
        }
        failures.clear();
        // Mended for the next case: the whole table read anew.
        (void)BlockTab.data();
        (void)GleisTab.data();
        (void)BahnUGTab.data();
        Cycles(2);
        failures.clear();
    }
}

// A full handling whose only effect lies in one place, each place a full pass can write: the
// check names it, and puts back what it changed.
TEST_F(SelfCheckTest, ComparesWhateverAFullHandlingCanChangeAndPutsItBack) {
    if (!kSelfCheck) {
        GTEST_SKIP() << "a build without the self-check";
    }
    struct Case {
        const char* name;
        std::function<void()> full;
        std::string named;
        std::function<bool()> asBefore;
    };
    const int symbol = std::as_const(BlockTab)[3].Index - 1;
    const std::int32_t info = InfoZaehler;
    const std::int32_t step = TurnoutStep;
    const int press = KeyMemory.first;
    const auto labels = CabLabelTexts;
    const std::int16_t tracks = AnzGleise;
    const Case cases[] = {
        {"a record of a counted table", [] { BlockTab[3].Stat = 1; }, "BlockTab[3].Stat",
         [] { return std::as_const(BlockTab)[3].Stat == 0; }},
        {"a detector's record", [] { MelderTab[7].Belegt = 1; }, "MelderTab[7].Belegt",
         [] { return std::as_const(MelderTab)[7].Belegt == 0; }},
        {"a switch", [] { SchalterTab[9].bEin = 1; }, "SchalterTab[9].bEin",
         [] { return std::as_const(SchalterTab)[9].bEin == 0; }},
        {"a separation point", [] { TrennTab[2].Status = 2; }, "TrennTab[2].Status",
         [] { return std::as_const(TrennTab)[2].Status == 0; }},
        {"a line", [] { StreckenTab[1].VoRu = 1; }, "StreckenTab[1].VoRu",
         [] { return std::as_const(StreckenTab)[1].VoRu == 0; }},
        {"an LED set through the component", [this] { hard.SetLed(5, 1); }, "sets LED 5",
         [this] { return hard.Led1Dat[5] == 0; }},
        {"an LED of the second chain written without the journal's note",
         [this] { hard.Led2Dat[5] = 1; }, "sets LED 1005", [this] { return hard.Led2Dat[5] == 0; }},
        {"a block output written without the journal's note", [this] { hard.BlockDat[3] = 9; },
         "sets BlockDat 3", [this] { return hard.BlockDat[3] == 0; }},
        {"a coil's last position", [this] { hard.WeichenLage[4] = 1; }, "sets WeichenLage 4",
         [this] { return hard.WeichenLage[4] == 0; }},
        {"the desk's record", [] { Stellpult.SigAnz = 1; }, "changes Stellpult",
         [] { return Stellpult.SigAnz == 0; }},
        {"a global of the engine", [] { InfoZaehler = 9; }, "changes InfoZaehler",
         [info] { return InfoZaehler == info; }},
        {"a count of the layout", [] { AnzGleise = 7; }, "changes AnzGleise",
         [tracks] { return AnzGleise == tracks; }},
        {"the model clock", [] { Modellzeit = Modellzeit + 1; }, "changes Modellzeit", nullptr},
        {"a crossing job",
         [] {
             CrossingJobs[1] = {0, 15};
         },
         "changes CrossingJobs", [] { return CrossingJobs[1].BahnUG < 0; }},
        // (Values of the state's declaration the check once missed.)
        {"the route being set", [] { TurnoutStep = 4; }, "changes TurnoutStep",
         [step] { return TurnoutStep == step; }},
        {"the key stage's press", [] { KeyMemory.first = 12; }, "changes KeyMemory",
         [press] { return KeyMemory.first == press; }},
        {"a cab label's kept text", [] { KeptCabLabel(PanelControl::ZugF1) += "7"; },
         "changes CabLabelTexts", [labels] { return CabLabelTexts == labels; }},
        {"a symbol repainted", [symbol] { SymHGleise.At(symbol).Refresh(); }, "repaints SymHGleise",
         nullptr},
        {"a text on the panel", [] { GetPanelSink().SetText(PanelControl::lbInfo, "Neu"); },
         "shows on the panel: SetText(lbInfo) := \"Neu\"", nullptr},
        {"a sound", [] { GetPanelSink().PlaySound("abgw.wav"); }, "PlaySound", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        SelfCheckElement("Test", "Element", 1, c.full);
        ASSERT_EQ(failures.size(), 1U);
        EXPECT_NE(failures.front().find(c.named), std::string::npos) << failures.front();
        if (c.asBefore) {
            EXPECT_TRUE(c.asBefore()) << "mended by the check";
        }
    }
    // What the panel shows already is no change: the same text again.
    GetPanelSink().SetText(PanelControl::lbInfo, "Alt");
    failures.clear();
    SelfCheckElement("Test", "Element", 1,
                     [] { GetPanelSink().SetText(PanelControl::lbInfo, "Alt"); });
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// A test program runs with the check on; a test that switches it off does so by a guard, and a
// program notices it off.
TEST(SelfCheckSwitch, ATestProgramNoticesTheCheckOff) {
    if (!kSelfCheck) {
        GTEST_SKIP() << "a build without the self-check";
    }
    EXPECT_TRUE(SelfChecking());
    {
        const test::SelfCheckOff off;
        EXPECT_FALSE(SelfChecking());
        EXPECT_NONFATAL_FAILURE(test::ExpectSelfCheckOn("in this test"), "is off in this test");
    }
    EXPECT_TRUE(SelfChecking());
    {
        const test::MemoryTrustFor unlimited(TMemoryTrust::Unlimited);
        EXPECT_NONFATAL_FAILURE(test::ExpectSelfCheckOn("in this test"), "not trusted");
    }
}

} // namespace
} // namespace varex
