// The crossing stage run scan after scan passes over crossings whose record and block record
// are as it left them; whatever happens between the scans, it has the effects of ScanCrossings.
#include "engine/element_occupancy.h"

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

class CrossingWorld : public test::EngineTest {
public:
    explicit CrossingWorld(bool skip) : skip_(skip) {
        for (int b = 1; b <= kBlocks; ++b) {
            layout.Block(b);
        }
        for (int c = 0; c < kCrossings; ++c) {
            layout.Crossing();
            BahnUGTab[c].Block = static_cast<std::int16_t>(Pick(0, 3) == 0 ? 0 : Pick(1, kBlocks));
        }
    }
    void TestBody() override {}

    // The crossing records, both symbols' status and repaint marks, the trace number and the
    // error of the scan.
    std::string Scan() {
        std::string error;
        try {
            if (skip_) {
                scan_.Run();
                handled_ += scan_.Handled();
            } else {
                ScanCrossings();
            }
        } catch (const std::exception& e) {
            error = typeid(e).name();
            ++errors_;
        }
        std::string s = error + " " + std::to_string(TraceNummer) + "\n";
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

    // One of the changes between two scans.
    void Change() {
        const int e = Pick(0, 19);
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
        }
        // else: nothing changed
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    bool skip_;
    TCrossingScan scan_;
    std::mt19937 random_{20261215};
    int handled_ = 0;
    int errors_ = 0;
    std::function<void()> mend_;
};

TEST(CrossingScanTest, HasTheEffectsOfScanCrossings) {
    constexpr int kScans = 3000;
    std::vector<std::string> expected;
    {
        CrossingWorld every(false);
        for (int scan = 0; scan < kScans; ++scan) {
            for (int n = every.Pick(0, 3); n > 0; --n) {
                every.Change();
            }
            expected.push_back(every.Scan());
        }
        EXPECT_GT(every.errors_, 20); // the run covers the errors
    }
    CrossingWorld skip(true);
    for (int scan = 0; scan < kScans; ++scan) {
        for (int n = skip.Pick(0, 3); n > 0; --n) {
            skip.Change();
        }
        ASSERT_EQ(skip.Scan(), expected[static_cast<std::size_t>(scan)]) << "scan " << scan;
    }
    // Most scans passed over most crossings.
    EXPECT_LT(skip.handled_, kScans * kCrossings / 3);
}

} // namespace
} // namespace varex
