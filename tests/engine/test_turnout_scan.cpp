#include "engine/element_occupancy.h"

#include "data/weichen_tab.h"
#include "support/differential.h"
#include "support/engine_test.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace varex {
namespace {

constexpr int kTurnouts = 24; // turnouts 1 .. 24; every seventh has no symbols
constexpr int kDetectors = 20;
constexpr int kBlocks = 10;
constexpr int kLeds = 40;

// The turnout stage on a small layout, scan after scan, with random changes between the scans
// drawn from a seeded stream (so that two runs see the same): either the scan that passes over
// quiet turnouts, or ScanTurnouts, which handles every turnout in every scan.
class TurnoutWorld : public test::EngineTest {
public:
    explicit TurnoutWorld(bool skip) : skip_(skip) {
        hard.Led1Anzahl = 800;
        hard.BlockAnzahl = kBlocks;
        hard.HBlockAnzahl = 4;
        hard.MelderAnzahl = kDetectors;
        for (int n = 1; n <= kTurnouts; ++n) {
            if (n % 7 != 0) {
                layout.Turnout(n);
            }
            Rewire(n);
        }
    }
    void TestBody() override {}

    // Everything the stage can change: the turnout records, both symbols of each slot (their
    // fields and whether they were marked for repainting), the LEDs, the trace number and the
    // error the scan raised.
    std::string Scan() {
        std::string error;
        try {
            if (skip_) {
                scan_.Run();
                handled_ += scan_.Handled();
            } else {
                ScanTurnouts();
            }
        } catch (const std::exception& e) {
            error = typeid(e).name();
            ++errors_;
        }
        std::string s = error + " " + std::to_string(TraceNummer) + "\n";
        const TWeichenTab& table = WeichenTab;
        for (int n = 1; n <= MaxWeichen; ++n) {
            const TvarexWeiche& w = table[n];
            s.append(reinterpret_cast<const char*>(&w), sizeof w);
        }
        for (int i = 0; i < SymWeichen.Length(); ++i) {
            if (TWeiche* d = SymWeichen[i]) {
                s += std::to_string(d->Verriegelt) + std::to_string(d->Liegt) +
                     std::to_string(d->Status) + (d->TakeRefreshMark() ? "r" : "-");
            }
            if (TWeicheB* o = SymWeichenB[i]) {
                s += std::to_string(o->Status) + (o->TakeRefreshMark() ? "r" : "-");
            }
        }
        for (int k = 1; k <= kLeds; ++k) {
            s += static_cast<char>('0' + hard.Led1Dat[k]);
        }
        return s;
    }

    // One of the changes between two scans.
    void Change() {
        if (mend_ && Pick(0, 7) == 0) {
            mend_();
            mend_ = nullptr;
        }
        const int e = Pick(0, 39);
        if (e >= 38 && !mend_) {
            // for a while, a turnout reads a detector outside the table or auxiliary block 5
            // (in use only while the count is 5, else the block input: a range error), or its
            // symbols are freed (a range error too); then that is mended
            const int n = Pick(1, kTurnouts);
            const int kind = Pick(0, 2);
            const int index = std::as_const(WeichenTab)[n].Index;
            if (kind == 2 && index > 0) {
                // (the record is not touched)
                SymWeichen.Free(index - 1);
                mend_ = [index] { SymWeichen.Emplace(index - 1); };
                return;
            }
            TvarexWeiche& w = WeichenTab[n];
            const std::int16_t melder = w.Melder;
            const std::int16_t block = w.Block;
            if (kind == 0) {
                w.Melder = 600;
            } else {
                w.Melder = 0;
                w.Block = 205;
            }
            mend_ = [n, melder, block] {
                TvarexWeiche& again = WeichenTab[n];
                again.Melder = melder;
                again.Block = block;
            };
        } else if (e < 12) {
            const int d = Pick(1, kDetectors);
            hard.MelderBelegt[d] = hard.MelderBelegt[d] != 0 ? 0 : 1;
        } else if (e < 15) {
            const int b = Pick(1, kBlocks);
            hard.BlockMel[b] = hard.BlockMel[b] != 0 ? 0 : 1;
        } else if (e < 17) {
            const int b = Pick(1, 5);
            hard.HBlockMel[b] = hard.HBlockMel[b] != 0 ? 0 : 1;
        } else if (e < 25) {
            // a route sets or releases a turnout, or it moves
            TvarexWeiche& w = WeichenTab[Pick(1, kTurnouts)];
            switch (Pick(0, 3)) {
            case 0:
                w.Fst = static_cast<std::int16_t>(Pick(-1, 1));
                break;
            case 1:
                w.Liegt = static_cast<std::uint8_t>(Pick(0, 1));
                break;
            case 2:
                w.Links = static_cast<std::uint8_t>(Pick(0, 1));
                break;
            default:
                w.Stat = static_cast<std::int16_t>(Pick(0, 3));
                break;
            }
        } else if (e < 27) {
            Rewire(Pick(1, kTurnouts));
        } else if (e < 29) {
            // written through the whole table, which counts no turnout's write
            TvarexWeiche& w = WeichenTab.data()[Pick(1, kTurnouts) - TWeichenTab::low];
            w.Fst = static_cast<std::int16_t>(Pick(-1, 1));
            w.Stat = static_cast<std::int16_t>(Pick(0, 1));
        } else if (e < 32) {
            // a symbol locked or unlocked from outside the stage
            const int slot = Pick(0, SymWeichen.Length() - 1);
            if (TWeiche* d = SymWeichen[slot]) {
                d->Verriegelt = static_cast<std::uint8_t>(Pick(0, 1));
                d->Liegt = static_cast<std::uint8_t>(Pick(0, 1));
            }
        } else if (e < 33) {
            STEin = STEin != 0 ? 0 : 1;
        } else if (e < 35) {
            hard.HBlockAnzahl = Pick(4, 5);
        } else if (e < 37) {
            // an LED switched by another stage
            hard.Led1Dat[Pick(1, kLeds)] = static_cast<std::uint8_t>(Pick(0, 1));
        } else {
            // an input changed that no turnout reads, or nothing at all
            if (Pick(0, 1) == 0) {
                hard.MelderBelegt[kDetectors] = hard.MelderBelegt[kDetectors] != 0 ? 0 : 1;
            }
        }
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    // Turnout n reads other inputs: a detector, a block or an auxiliary block; crossing
    // turnouts a second pair.
    void Rewire(int n) {
        TvarexWeiche& w = WeichenTab[n];
        auto input = [this](std::int16_t& melder, std::int16_t& block) {
            const int kind = Pick(0, 9);
            melder = static_cast<std::int16_t>(kind < 5 ? Pick(1, kDetectors) : 0);
            block = static_cast<std::int16_t>(kind < 8 ? Pick(1, kBlocks) : Pick(201, 204));
        };
        input(w.Melder, w.Block);
        input(w.MelderD, w.BlockD);
        w.Typ = static_cast<std::int16_t>(Pick(0, 2) == 0 ? 8 : 1);
        w.Mittel = static_cast<std::int16_t>(Pick(0, 1));
        auto led = [this] {
            return static_cast<std::int16_t>(Pick(0, 9) == 0 ? 0 : Pick(1, kLeds));
        };
        for (std::int16_t* f : {&w.fLedS, &w.fLedR, &w.fLedL, &w.fgLedR, &w.fgLedL, &w.bLedS,
                                &w.bLedR, &w.bLedL, &w.bgLedR, &w.bgLedL}) {
            *f = led();
        }
    }

    bool skip_;
    TTurnoutScan scan_;
    std::mt19937 random_{20261215};
    int handled_ = 0;
    int errors_ = 0;
    std::function<void()> mend_; // ends the trouble made for a while
};

// The scan that passes over quiet turnouts has the effects of handling every turnout in every
// scan, whatever happens between the scans: inputs changing, turnouts set, released, moved and
// rewired (through their records or the whole table), symbols locked from outside, freed and made
// anew, the desk switched, the auxiliary block count changed, LEDs switched by other stages.
TEST(TurnoutScanSkipTest, HasTheEffectsOfHandlingEveryTurnout) {
    constexpr int kScans = 3000;
    auto scans = [](TurnoutWorld& world) {
        return test::Snapshots(kScans, [&world] {
            for (int n = world.Pick(0, 3); n > 0; --n) {
                world.Change();
            }
            return world.Scan();
        });
    };
    std::vector<std::string> expected;
    {
        TurnoutWorld every(false);
        expected = scans(every);
        EXPECT_GT(every.errors_, 20); // the run covers the errors
    }
    TurnoutWorld skip(true);
    ASSERT_TRUE(test::SameSnapshots(scans(skip), expected));
    // Most scans passed over most turnouts.
    EXPECT_LT(skip.handled_, kScans * MaxWeichen / 4);
}

} // namespace
} // namespace varex
