// The drive stage that passes over trains with nothing to do, and looks up a block's symbols
// only when they may not show the record's train-number colour, has, stage after stage and
// whatever happens between the stages, the effects of giving every listed train its whole pass.
#include "data/block_tab.h"
#include "data/train_hold.h"
#include "data/zug_tab.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "support/differential.h"
#include "support/engine_test.h"
#include "support/train_runs.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varex {
namespace {

constexpr int kTrains = 10;
constexpr int kBlocks = 16;

class DriveWorld : public test::EngineTest {
public:
    // resting: the stage passes over trains with nothing to do; colours: it looks up block
    // symbols only when needed; bare: symbols are put in anew without a write to their block's
    // record (only for a stage that gives every train its pass).
    explicit DriveWorld(bool resting, bool colours, bool bare = false)
        : resting_(resting), colours_(colours), bare_(bare) {
        hard.BlockAnzahl = kBlocks;
        hard.HBlockAnzahl = 4;
        for (int b = 1; b <= kBlocks; ++b) {
            // (every third block shows no train number: the drive leaves its colour as it is)
            layout.Block(b).NoZNr = static_cast<std::uint8_t>(b % 3 == 0 ? 1 : 0);
        }
        std::vector<int> list;
        for (int z = 1; z <= kTrains; ++z) {
            TvarexZug& t = layout.Train(z);
            t.Min = 200;
            t.Max = 1200;
            t.Vsoll = t.Min;
            t.Vist = t.Min;
            t.bHalt = 1;
            t.RiIst = 1;
            t.RiSoll = 1;
            Place(z, z);
            list.push_back(z);
        }
        list.push_back(3); // listed twice
        SetTrainList(list);
        // Trains 1 and 2 run a train run whose steps act on a train standing still.
        test::AddRun(77, {{.typ = "Bhf", .block = 1, .tempo = 5, .halt = 3},
                          {.typ = "Bhf", .block = 2, .tempo = 7, .halt = 2}});
        for (int z : {1, 2}) {
            ZugTab[z].NrFpl = std::string_view("77");
            ZugTab[z].bRoute = 1;
        }
        DriveStart(thread_);
    }
    void TestBody() override {}

    // Train z stands in block b (its only block), the block occupied and its own.
    void Place(int z, int b) {
        TvarexZug& t = ZugTab[z];
        t.Ort = static_cast<std::int16_t>(b);
        t.Block = {};
        t.Block[1] = static_cast<std::int16_t>(b);
        BlockTab[b].Stat = 1;
        BlockTab[b].Zug = static_cast<std::int16_t>(z);
    }

    // One stage: the trains and blocks, the block outputs, the block symbols' train-number
    // colours and repaint marks, the panel's effects, the trace and the error reported.
    std::string Stage() {
        sink.Clear();
        Run(Pick(0, 4) == 0); // a second has passed
        SekundeVorbei = 0;
        return Snapshot();
    }

    // The stage alone; second: a second has passed.
    void Run(bool second) {
        SekundeVorbei = second ? 1 : 0;
        DriveStage(thread_, 20, resting_ ? &trains_ : nullptr, colours_ ? &shown_ : nullptr);
        passed_ += trains_.Passed();
    }

    // What a stage left (see Stage); the panel's effects since the last snapshot.
    std::string Snapshot() {
        std::string s = std::to_string(TraceNummer) + " " + TraceText.str() + "\n";
        for (int z = 1; z <= kTrains; ++z) {
            const TvarexZug& t = std::as_const(ZugTab)[z];
            s.append(reinterpret_cast<const char*>(&t), sizeof t);
        }
        for (int b = 1; b <= kBlocks; ++b) {
            const TvarexBlock& r = std::as_const(BlockTab)[b];
            s.append(reinterpret_cast<const char*>(&r), sizeof r);
            s += static_cast<char>(hard.BlockDat[b].load());
            THauptgleis& detail = SymHGleise.At(r.Index - 1);
            THauptgleisB& overview = SymHGleiseB.At(r.Index - 1);
            s += std::to_string(detail.ZugNrFarbe) + (detail.TakeRefreshMark() ? "*" : " ") +
                 std::to_string(overview.ZugNrFarbe) + (overview.TakeRefreshMark() ? "*" : " ");
        }
        for (const std::string& call : sink.Calls()) {
            s += call + "\n";
        }
        sink.Clear();
        return s;
    }

    // One of the changes between two stages.
    void Change() {
        const int z = Pick(1, kTrains);
        const int e = Pick(0, 24);
        if (e < 4) {
            // the operator or a train run sets a speed: the train starts, or stops again
            ZugTab[z].Vsoll = static_cast<std::int16_t>(Pick(0, 2) == 0 ? 600 : 200);
        } else if (e < 6) {
            TvarexZug& t = ZugTab[z];
            t.bHalt = static_cast<std::uint8_t>(Pick(0, 1));
            t.Vist = static_cast<std::int16_t>(Pick(0, 3) == 0 ? 400 : 200);
        } else if (e < 8) {
            // the train is put elsewhere, or nowhere, or taken out of operation
            switch (Pick(0, 2)) {
            case 0:
                // (trains 1 and 2 stay at the stations of their run)
                Place(z, z <= 2 ? z : Pick(1, kBlocks));
                break;
            case 1:
                ZugTab[z].Ort = 0;
                break;
            default:
                ZugTab[z].InAkt = static_cast<std::uint8_t>(Pick(0, 1));
                break;
            }
        } else if (e < 11) {
            // a block's speed limits, or its record opened without a change
            const int b = Pick(1, kBlocks);
            if (Pick(0, 1) == 0) {
                BlockTab[b].VmaxV = static_cast<std::int16_t>(Pick(0, 1) * 50);
                BlockTab[b].VmaxR = static_cast<std::int16_t>(Pick(0, 1) * 30);
            } else {
                (void)BlockTab[b];
            }
        } else if (e < 13) {
            CabTrain = Pick(0, 1) == 0 ? 0 : z;
        } else if (e < 15) {
            // the train runs a train run or the timetable, or neither
            TvarexZug& t = ZugTab[z];
            t.bRoute = static_cast<std::uint8_t>(Pick(0, 1));
            t.bFpl = static_cast<std::uint8_t>(Pick(0, 1));
        } else if (e < 16) {
            // the tables written as a whole (a load)
            if (Pick(0, 1) == 0) {
                ZugTab.data()[z - TZugTab::low].VRk = Pick(-20, 20);
            } else {
                // (the block of train z, when it stands in one)
                const int ort = std::as_const(ZugTab)[z].Ort;
                TvarexBlock& b =
                    BlockTab.data()[(ort >= 1 && ort <= kBlocks ? ort : 1) - TBlockTab::low];
                b.VmaxV = static_cast<std::int16_t>(Pick(0, 1) * 60);
                b.VmaxR = static_cast<std::int16_t>(Pick(0, 1) * 60);
                b.ZugStat = static_cast<std::int16_t>(Pick(0, 2));
            }
        } else if (e < 17) {
            // direction, correction, a hold
            TvarexZug& t = ZugTab[z];
            t.RiIst = static_cast<std::int16_t>(Pick(1, 2));
            t.VRk = Pick(-20, 20);
            SetHoldMs(z, Pick(0, 1) * 3000);
        } else if (e < 18 && Pick(0, 3) == 0) {
            // for one stage, a train in a block outside the table
            ZugTab[z].Ort = 700;
            broken_ = z;
        } else if (e < 19) {
            // the list rebuilt, in another order or with a train less
            std::vector<int> list;
            for (int k = 1; k <= kTrains; ++k) {
                if (Pick(0, 5) != 0) {
                    list.push_back(Pick(0, 1) == 0 ? k : kTrains + 1 - k);
                }
            }
            SetTrainList(list);
        } else if (e < 20) {
            // A block's train-number colour: its record's colour written, its symbols' colour
            // cleared as a freed block's is (its record opened), or its symbols put in anew (as the
            // editor does: it writes the block's symbol slot).
            const int b = Pick(1, kBlocks);
            const int slot = std::as_const(BlockTab)[b].Index - 1;
            switch (Pick(0, 2)) {
            case 0:
                BlockTab[b].ZugStat = static_cast<std::int16_t>(Pick(0, 2));
                break;
            case 1:
                (void)BlockTab[b];
                SymHGleise.At(slot).ZugNrFarbe = 0;
                SymHGleiseB.At(slot).ZugNrFarbe = 0;
                break;
            default:
                SymHGleise.Emplace(slot).Index = b;
                SymHGleiseB.Emplace(slot);
                if (!bare_) {
                    BlockTab[b].Index = static_cast<std::int16_t>(slot + 1);
                }
                break;
            }
        }
        // else: nothing changed
    }
    void Mend() {
        if (broken_ > 0) {
            Place(broken_, broken_);
            broken_ = 0;
        }
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    bool resting_;
    bool colours_;
    bool bare_;
    trdAction thread_{hard};
    TRestingTrains trains_;
    TShownColours shown_;
    std::mt19937 random_{20261215};
    int broken_ = 0;
    int passed_ = 0;
};

constexpr int kStages = 3000;

// The stages of a world, one after the other, each after the changes before it.
std::vector<std::string> Stages(DriveWorld& world) {
    return test::Snapshots(kStages, [&world] {
        world.Mend();
        for (int n = world.Pick(0, 2); n > 0; --n) {
            world.Change();
        }
        return world.Stage();
    });
}

TEST(DriveRestingTest, HasTheEffectsOfGivingEveryTrainItsPass) {
    DriveWorld every(false, false);
    const std::vector<std::string> expected = Stages(every);
    DriveWorld resting(true, true);
    ASSERT_TRUE(test::SameSnapshots(Stages(resting), expected));
    // Many passes were left out.
    EXPECT_GT(resting.passed_, kStages * kTrains / 3);
}

// Symbols put in anew are looked up, also while their block's record stays as it was.
TEST(DriveRestingTest, LooksUpSymbolsPutInAnew) {
    DriveWorld every(false, false, true);
    const std::vector<std::string> expected = Stages(every);
    DriveWorld colours(false, true, true);
    EXPECT_TRUE(test::SameSnapshots(Stages(colours), expected));
}

// The first step of a train run gives a train standing at its station a speed, which the
// train's next pass takes up (its block outputs, its block's train): the pass in which the
// step ran, found at rest with the speed it had before the step, does not count as one at rest.
TEST(DriveRestingTest, FollowsATrainRunStepThatGivesAStandingTrainASpeed) {
    auto stages = [](bool resting) {
        DriveWorld world(resting, resting);
        std::vector<std::string> after;
        for (int stage = 0; stage < 4; ++stage) {
            world.Run(stage == 0);
            after.push_back(world.Snapshot());
        }
        SekundeVorbei = 0;
        return after;
    };
    const std::vector<std::string> every = stages(false);
    ASSERT_NE(every[1], every[0]) << "the step changed nothing the next pass takes up";
    const std::vector<std::string> resting = stages(true);
    for (std::size_t stage = 0; stage < every.size(); ++stage) {
        EXPECT_EQ(resting[stage], every[stage]) << "stage " << stage;
    }
}

} // namespace
} // namespace varex
