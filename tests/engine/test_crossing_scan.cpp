// The crossing stages run scan after scan pass over crossings for which nothing they read has
// changed; whatever happens between the scans, they have the effects of ScanCrossings and
// TestCrossings.
#include "engine/crossings.h"
#include "engine/element_occupancy.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/melder_tab.h"
#include "support/differential.h"
#include "support/engine_test.h"
#include "symbols/bahnug.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace varex {
namespace {

constexpr int kCrossings = 12;
constexpr int kBlocks = 8;
constexpr int kDetectors = 6;

class CrossingWorld : public test::EngineTest {
public:
    explicit CrossingWorld(bool skip) : skip_(skip) {
        for (int b = 1; b <= kBlocks; ++b) {
            layout.Block(b);
        }
        for (int c = 0; c < kCrossings; ++c) {
            layout.Crossing();
            BahnUGTab[c].Block = static_cast<std::int16_t>(Pick(0, 3) == 0 ? 0 : Pick(1, kBlocks));
            Rewire(c);
        }
    }

    // The crossing's trigger blocks and detectors anew, as the editor writes them.
    void Rewire(int c) {
        TvarexBahnUG& u = BahnUGTab[c];
        for (std::int16_t* f :
             {&u.ABlock, &u.AHBlock, &u.ZuBlock, &u.ZuHBlock, &u.AufBlock, &u.AufHBlock, &u.ABlockR,
              &u.AHBlockR, &u.ZuBlockR, &u.ZuHBlockR, &u.AufBlockR, &u.AufHBlockR}) {
            *f = static_cast<std::int16_t>(Pick(0, 2) == 0 ? 0 : Pick(1, kBlocks));
        }
        for (std::int16_t* f :
             {&u.AMelder, &u.ZuMelder, &u.AufMelder, &u.AMelderR, &u.ZuMelderR, &u.AufMelderR}) {
            *f = static_cast<std::int16_t>(Pick(0, 1) == 0 ? 0 : Pick(1, kDetectors));
        }
    }
    void TestBody() override {}

    // Both stages, as the cycle runs them: the crossing records, the job slots, both symbols'
    // status and repaint marks, the trace number and the error of each stage.
    std::string Scan() {
        std::string s = Stage([this] {
            if (skip_) {
                scan_.Run();
                handled_ += scan_.Handled();
            } else {
                ScanCrossings();
            }
        });
        s += Stage([this] {
            if (skip_) {
                test_.Run();
                tested_ += test_.Handled();
            } else {
                TestCrossings();
            }
        });
        for (const TCrossingJob& job : CrossingJobs) {
            s += std::to_string(job.BahnUG) + "/" + std::to_string(job.State) + " ";
        }
        const GrowTable<TvarexBahnUG>& table = BahnUGTab;
        for (int c = 0; c < table.Length(); ++c) {
            s.append(reinterpret_cast<const char*>(&table[c]), sizeof(TvarexBahnUG));
        }
        for (int c = 0; c < SymBahnUG.Length(); ++c) {
            if (TBahnUG* d = SymBahnUG[c]) {
                s += std::to_string(d->Status) + (d->TakeRefreshMark() ? "r" : "-");
            }
            if (TBahnUGB* o = SymBahnUGB[c]) {
                s += std::to_string(o->Status) + (o->TakeRefreshMark() ? "r" : "-");
            }
        }
        return s;
    }

    std::string Stage(const std::function<void()>& run) {
        std::string error;
        try {
            run();
        } catch (const std::exception& e) {
            error = typeid(e).name();
            ++errors_;
        }
        return error + " " + std::to_string(TraceNummer) + "\n";
    }

    // One of the changes between two scans.
    void Change() {
        const int e = Pick(0, 29);
        if (e < 8) {
            // a route reserves or frees a block, a train enters or leaves it
            static const std::int16_t states[] = {0, 1, 2, 3, 6};
            BlockTab[Pick(1, kBlocks)].Stat = states[Pick(0, 4)];
        } else if (e < 10) {
            // a block record opened without a change
            (void)BlockTab[Pick(1, kBlocks)];
        } else if (e < 12) {
            // a crossing rewired, or its status written elsewhere (a release)
            TvarexBahnUG& u = BahnUGTab[Pick(0, kCrossings - 1)];
            if (Pick(0, 1) == 0) {
                u.Block = static_cast<std::int16_t>(Pick(0, 5) == 0 ? 0 : Pick(1, kBlocks));
            } else {
                u.Status = static_cast<std::int16_t>(Pick(0, 3));
            }
        } else if (e < 13) {
            // the block table written as a whole (a load)
            TvarexBlock* all = BlockTab.data();
            all[Pick(1, kBlocks)].Stat = static_cast<std::int16_t>(Pick(0, 3));
        } else if (e < 14) {
            // for a while, a crossing names a block outside the table, or there are more
            // crossings counted than the table holds; then that is mended
            if (Pick(0, 1) == 0) {
                const int c = Pick(0, kCrossings - 1);
                const std::int16_t block = std::as_const(BahnUGTab)[c].Block;
                BahnUGTab[c].Block = 700;
                mend_ = [c, block] { BahnUGTab[c].Block = block; };
            } else {
                AnzBahnUG = kCrossings + 1;
                mend_ = [] { AnzBahnUG = kCrossings; };
            }
        } else if (e < 15) {
            // fewer crossings counted for a while
            AnzBahnUG = Pick(kCrossings - 3, kCrossings);
        } else if (e < 16 && mend_) {
            mend_();
            mend_ = nullptr;
        } else if (e < 19 && e >= 16) {
            // a detector reports occupied or free
            TvarexMelder& m = MelderTab[Pick(1, kDetectors)];
            m.Belegt = static_cast<std::uint8_t>(m.Belegt != 0 ? 0 : 1);
        } else if (e < 21) {
            // a train's direction in a block
            BlockTab[Pick(1, kBlocks)].ZugRi = static_cast<std::int16_t>(Pick(0, 2));
        } else if (e < 22) {
            Rewire(Pick(0, kCrossings - 1));
        } else if (e < 24) {
            // the crossing's sequence moves on (the dispatcher, the blink timer)
            TvarexBahnUG& u = BahnUGTab[Pick(0, kCrossings - 1)];
            if (Pick(0, 1) == 0) {
                u.Sicher = static_cast<std::int16_t>(Pick(0, 6));
            } else {
                u.Anr = 0;
            }
        } else if (e < 26) {
            // a job slot freed (the sequence ended) or all of them taken
            if (Pick(0, 3) == 0) {
                for (TCrossingJob& job : CrossingJobs) {
                    job.BahnUG = Pick(0, kCrossings - 1);
                }
            } else {
                CrossingJobs[static_cast<std::size_t>(Pick(0, kCrossingJobs - 1))].BahnUG = -1;
            }
        }
        // else: nothing changed
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    bool skip_;
    TCrossingScan scan_;
    TCrossingTest test_;
    int tested_ = 0;
    std::mt19937 random_{20261215};
    int handled_ = 0;
    int errors_ = 0;
    std::function<void()> mend_;
};

TEST(CrossingScanTest, HasTheEffectsOfScanningAndTestingEveryCrossing) {
    constexpr int kScans = 3000;
    auto scans = [](CrossingWorld& world) {
        return test::Snapshots(kScans, [&world] {
            for (int n = world.Pick(0, 3); n > 0; --n) {
                world.Change();
            }
            return world.Scan();
        });
    };
    std::vector<std::string> expected;
    {
        CrossingWorld every(false);
        expected = scans(every);
        EXPECT_GT(every.errors_, 20); // the run covers the errors
    }
    CrossingWorld skip(true);
    ASSERT_TRUE(test::SameSnapshots(scans(skip), expected));
    // Most scans passed over most crossings.
    EXPECT_LT(skip.handled_, kScans * kCrossings / 3);
    EXPECT_LT(skip.tested_, kScans * kCrossings / 2);
}

} // namespace
} // namespace varex
