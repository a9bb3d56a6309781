// The cycle's block scan passes over a free block that nothing it reads has changed: scan
// after scan, whatever happens between the scans, it has the effects of handling every block
// (the same tables, LED images, observer events and reports).
#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varex {
namespace {

constexpr int kBlocks = 10;    // blocks 1 .. 10 with block inputs
constexpr int kAuxiliary = 5;  // auxiliary blocks 201 .. 205
constexpr int kPseudo = 8;     // pseudo blocks 206 .. 213, fed by blocks 1 .. 8
constexpr int kDetectors = 16; // detectors 1 .. 16
constexpr int kTrains = 3;     // trains 1 .. 3
constexpr int kLeds[] = {0, 0, 0, 7, 8, 1007, 2007, 3005};
constexpr int kNoLed = 999; // inside the first chain, but names no LED

// The state after one scan: the tables the block scan writes, the LED images, the observer's
// events and the reports of the cycle.
struct Snapshot {
    std::string tables;
    std::vector<std::string> events;
    std::vector<std::string> reports;
    bool operator==(const Snapshot&) const = default;
};

class BlockScanWorld : public test::EngineTest {
public:
    // every: the block scan handles every block in every scan (the table is opened as a whole
    // before each one).
    explicit BlockScanWorld(bool every) : every_(every) {
        HardwareAktiv = 0;
        MelderIntervall = 20;
        Modellzeit = 0;
        hard.BlockAnzahl = kBlocks;
        hard.HBlockAnzahl = kAuxiliary;
        hard.MelderAnzahl = kDetectors;
        for (int b = 1; b <= kBlocks; ++b) {
            layout.Block(b);
        }
        for (int b = 201; b <= 200 + kAuxiliary + kPseudo; ++b) {
            layout.Block(b);
        }
        for (int z = 1; z <= kTrains; ++z) {
            layout.Train(z);
        }
        for (int s = 0; s < 4; ++s) {
            layout.Signal();
        }
        for (int b = 1; b <= kBlocks; ++b) {
            Rewire(b);
        }
        for (int b = 201; b <= 200 + kAuxiliary + kPseudo; ++b) {
            Rewire(b);
        }
        thread_ = std::make_unique<trdAction>(hard);
        thread_->Probe = [this](const std::string& event) {
            if (event.starts_with("Block")) {
                events_.push_back(event);
            }
        };
    }
    ~BlockScanWorld() override { thread_.reset(); }
    std::uint64_t Handled() const { return thread_->BlocksHandled(); }
    void TestBody() override {}

    Snapshot Scan() {
        if (broken_ > 0) {
            // mended after one scan
            BlockTab[broken_].BLed = 8;
            broken_ = 0;
        }
        hard.MelderBelegt[0] = 0;
        for (int n = Pick(0, 3); n > 0; --n) {
            Change();
        }
        sink.Clear();
        if (every_) {
            (void)BlockTab.data();
        }
        events_.clear();
        clock.Advance(21);
        thread_->Cycle();
        // The blocks in use, the trains and signals, and the LEDs the blocks name.
        Snapshot s;
        const GrowTable<TvarexSignal>& signals = SignalTab;
        Append(s.tables, &std::as_const(BlockTab)[1], sizeof(TvarexBlock) * kBlocks);
        Append(s.tables, &std::as_const(BlockTab)[201],
               sizeof(TvarexBlock) * (kAuxiliary + kPseudo));
        Append(s.tables, std::as_const(ZugTab).data(), sizeof(TvarexZug) * (kTrains + 1));
        Append(s.tables, signals.data(), sizeof(TvarexSignal) * signals.Length());
        for (int led : {7, 8}) {
            s.tables += static_cast<char>(hard.Led1Dat[led].load());
        }
        s.tables += static_cast<char>(hard.Led2Dat[7].load());
        s.tables += static_cast<char>(hard.Led3Dat[7].load());
        s.events = events_;
        s.reports = sink.Calls();
        return s;
    }

private:
    static void Append(std::string& to, const void* from, std::size_t bytes) {
        to.append(static_cast<const char*>(from), bytes);
    }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    int AnyBlock() {
        const int i = Pick(0, kBlocks + kAuxiliary + kPseudo - 1);
        return i < kBlocks ? i + 1 : 201 + i - kBlocks;
    }

    // A block's detectors, LED, train, pseudo feed and state anew, as the editor writes them.
    void Rewire(int b) {
        TvarexBlock& block = BlockTab[b];
        const bool detectors = Pick(0, 2) == 0;
        block.HPv = static_cast<std::int16_t>(detectors ? Pick(1, kDetectors) : 0);
        block.BPr = static_cast<std::int16_t>(detectors ? Pick(0, kDetectors) : 0);
        block.HPrK = static_cast<std::int16_t>(detectors ? Pick(0, kDetectors) : 0);
        block.BLed = static_cast<std::int16_t>(kLeds[Pick(0, std::size(kLeds) - 1)]);
        block.NoZNr = static_cast<std::uint8_t>(Pick(0, 3) == 0 ? 1 : 0);
        block.Zug = static_cast<std::int16_t>(Pick(0, 4) == 0 ? Pick(1, kTrains) : 0);
        if (b > 200) {
            // (read for an auxiliary block only while the count leaves it among the pseudo
            // blocks)
            block.HBlock = static_cast<std::int16_t>(Pick(0, 3) == 0 ? 0 : Pick(1, kBlocks));
        }
    }

    // What happens between two scans: one of the changes below, drawn at random.
    void Change() {
        LayoutGuard guard(LayoutLock());
        const int e = Pick(0, 21);
        if (e < 5) {
            // now and then detector 0, which every block without detectors reads
            // mostly free, as on a layout; now and then detector 0 (which every block without
            // detectors reads) for one scan
            const int d = Pick(0, 49) == 0 ? 0 : Pick(1, kDetectors);
            hard.MelderBelegt[d] = d == 0 || Pick(0, 3) == 0 ? 1 : 0;
        } else if (e < 8) {
            const int b = Pick(1, kBlocks);
            hard.BlockMel[b] = Pick(0, 3) == 0 ? 1 : 0;
        } else if (e < 10) {
            const int h = Pick(1, kAuxiliary);
            hard.HBlockMel[h] = Pick(0, 3) == 0 ? 1 : 0;
        } else if (e < 12) {
            // an LED switched by another part of the program
            const int led = kLeds[Pick(3, std::size(kLeds) - 1)];
            hard.SetLed(led, static_cast<std::uint8_t>(Pick(0, 1)));
        } else if (e < 13) {
            Rewire(AnyBlock());
        } else if (e < 15) {
            // a block's state written elsewhere (a route reserved it, a command freed it)
            static const std::int16_t states[] = {0, 0, 1, 2, 3, 6};
            BlockTab[AnyBlock()].Stat = states[Pick(0, 5)];
        } else if (e < 16) {
            BlockTab[AnyBlock()].Zug = static_cast<std::int16_t>(Pick(0, kTrains));
        } else if (e < 17) {
            ZugTab[Pick(1, kTrains)].Ort = static_cast<std::int16_t>(AnyBlock());
        } else if (e < 18) {
            // the table written as a whole (a load)
            TvarexBlock* all = BlockTab.data();
            all[Pick(0, kBlocks - 1)].BLed = 8;
        } else if (e < 19 && Pick(0, 9) == 0) {
            // a block LED that names no LED, for one scan
            broken_ = AnyBlock();
            BlockTab[broken_].BLed = kNoLed;
        } else if (e == 19) {
            // auxiliary blocks counted as pseudo blocks and back
            hard.HBlockAnzahl = Pick(kAuxiliary - 2, kAuxiliary);
        } else if (e >= 20) {
            // a train stands in a block, its number shown there (it leaves when another
            // change moves it)
            const int b = AnyBlock();
            const int z = Pick(1, kTrains);
            BlockTab[b].Zug = static_cast<std::int16_t>(z);
            BlockTab[b].ZugNr = std::string_view("77");
            ZugTab[z].Ort = static_cast<std::int16_t>(b);
        } else if (e < 19) {
            // a block's train number text changed
            const int b = AnyBlock();
            const std::string_view text =
                Pick(0, 1) == 0 ? std::as_const(BlockTab)[b].Gleis.view() : "77";
            BlockTab[b].ZugNr = text;
        }
    }

    bool every_;
    int broken_ = 0;
    std::mt19937 random_{20261215};
    std::unique_ptr<trdAction> thread_;
    std::vector<std::string> events_;
};

TEST(BlockScanTest, PassingOverQuietBlocksHasTheEffectsOfHandlingEveryBlock) {
    constexpr int kScans = 2000;
    std::vector<Snapshot> expected;
    std::uint64_t everyHandled = 0;
    {
        BlockScanWorld every(true);
        for (int i = 0; i < kScans; ++i) {
            expected.push_back(every.Scan());
        }
        everyHandled = every.Handled();
    }
    BlockScanWorld world(false);
    int errors = 0;
    for (int i = 0; i < kScans; ++i) {
        const Snapshot now = world.Scan();
        const Snapshot& want = expected[static_cast<std::size_t>(i)];
        ASSERT_EQ(now.events, want.events) << "scan " << i;
        ASSERT_EQ(now.reports, want.reports) << "scan " << i;
        ASSERT_TRUE(now.tables == want.tables) << "scan " << i;
        errors += now.reports.empty() ? 0 : 1;
    }
    // The run covers what it should: errors reported (a block LED that names no LED), and many
    // blocks passed over.
    EXPECT_GT(errors, 10);
    EXPECT_LT(world.Handled(), everyHandled * 17 / 20);
}

} // namespace
} // namespace varex
