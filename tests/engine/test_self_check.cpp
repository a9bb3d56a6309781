// The self-check of the control thread's memories: a write that a memory cannot see (made here
// through a reference taken from the const table, as a writer that took its pointer once and
// writes through it later would) makes the memory pass over what changed; the check stops at the
// first difference and names the stage, the element and the field. Nothing happens when nothing
// was missed.
#include "data/varexallg.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "support/engine_test.h"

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

} // namespace
} // namespace varex
