// Reads are reads: what only reads the layout tables opens their records through the const
// table, so that a write count means a write. The stages that pass over what has not changed
// follow these counts: a read counted as a write hides a missed write in tests and makes them
// handle what has not changed. On the sample (two trains standing in Adorf), control cycles in
// which nothing changes, the symbol creation and the writers of the layout, operating-state and
// train-run files leave every count of every counted table as it was: each element's and the
// whole table's of the blocks, turnouts and trains, the write generation of every growable
// table (and of every run's steps).
#include "data/bahnug_tab.h"
#include "data/betriebsdaten.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "engine/vaction.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "support/self_check_guard.h"
#include "symbols/create.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;
using namespace test::sample;

// Every write count of the counted tables, by a name that says where it is ("BlockTab[3]").
std::vector<std::pair<std::string, std::uint64_t>> WriteCounts() {
    std::vector<std::pair<std::string, std::uint64_t>> counts;
    auto marked = [&counts](const char* name, const auto& table) {
        using Table = std::decay_t<decltype(table)>;
        counts.emplace_back(std::string(name) + " as a whole", table.AllWrites());
        for (int i = Table::low; i <= Table::high; ++i) {
            counts.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", table.Writes(i));
        }
    };
    auto grow = [&counts](const std::string& name, const auto& table) {
        counts.emplace_back(name, table.Generation());
    };
    marked("BlockTab", BlockTab);
    marked("WeichenTab", WeichenTab);
    marked("ZugTab", ZugTab);
    grow("SignalTab", SignalTab);
    grow("StrassenTab", StrassenTab);
    grow("SonstTab", SonstTab);
    grow("BahnUGTab", BahnUGTab);
    grow("GleisTab", GleisTab);
    grow("TastenBefehlTab", TastenBefehlTab);
    grow("SondertastenTab", SondertastenTab);
    grow("ZugLaeufe", ZugLaeufe);
    grow("BildfplZeilen", BildfplZeilen);
    const GrowTable<TvarexZNummer>& runs = ZugLaeufe;
    for (int r = 0; r < runs.Length(); ++r) {
        grow("ZugLaeufe[" + std::to_string(r) + "].ZLauf", runs[r].ZLauf);
    }
    return counts;
}

// The counts that differ from `before`, one per line ("BlockTab[1]: 4 -> 5"); empty when
// none does.
std::string Changed(const std::vector<std::pair<std::string, std::uint64_t>>& before) {
    const auto after = WriteCounts();
    if (after.size() != before.size()) {
        return "the tables' shape changed";
    }
    std::string changed;
    for (std::size_t k = 0; k < after.size(); ++k) {
        if (after[k].second != before[k].second) {
            changed += after[k].first + ": " + std::to_string(before[k].second) + " -> " +
                       std::to_string(after[k].second) + "\n";
        }
    }
    return changed;
}

class ReadCounts : public test::EngineTest {
protected:
    ReadCounts() {
        test::SampleLayout();
        CreateAllSymbols(windows_);
        SetChannelCounts(hard, test::SampleChannelCounts());
        MelderIntervall = 20;
        Zeitfaktor = 1;
        SetTrainList({kTrain1, kTrain2});
    }
    ~ReadCounts() override {
        action_.reset();
        HardwareAktiv = 1;
        test::EmptyLayout();
        std::error_code ignored;
        if (!cwd_.empty()) {
            fs::current_path(cwd_, ignored);
        }
        fs::remove_all(dir_, ignored);
    }

    // Operation on: in simulation the trains' blocks are occupied in the input images, on
    // the interface card (the emulated board) they are occupied on its block cards.
    void OperationOn(bool onCard) {
        if (onCard) {
            hard.EinDatenBytes =
                static_cast<std::uint16_t>(test::SampleChannelCounts().einDatenBytes);
            hard.InitHardware();
            HardwareAktiv = 1;
            board.SetBlockOccupied(kBlockA1);
            board.SetBlockOccupied(kBlockA2);
        } else {
            HardwareAktiv = 0;
            hard.BlockMel[kBlockA1] = 1;
            hard.BlockMel[kBlockA2] = 1;
        }
        action_ = std::make_unique<trdAction>(hard);
        action_->Begin();
    }

    // Control cycles for ms milliseconds of the layout's time, 5 ms apart.
    void Cycles(int ms) {
        const std::int64_t until = clock.TimeOfDayMs() + ms;
        while (clock.TimeOfDayMs() < until) {
            action_->Cycle();
            clock.Advance(5);
        }
    }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    test::RecordingLayoutWindows windows_;
    std::unique_ptr<trdAction> action_;
    fs::path dir_ = fs::temp_directory_path() /
                    ("varex_read_counts_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::path cwd_; // the working folder before the test went into dir_
};

// Cycles with nothing to do: the trains stand, the inputs stay as they are (and the route set,
// its crossing closed, stays set). The once-a-second work, the drive stage and (on the card) the
// input read of every eighth drive step all run in the cycles compared.
TEST_F(ReadCounts, CyclesInWhichNothingChangesWriteNothing) {
    struct Case {
        const char* name;
        bool onCard;
        bool routeSet;
    };
    const Case cases[] = {
        {"in simulation", false, false},
        {"on the interface card", true, false},
        {"with a route set in front of a train", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OperationOn(c.onCard);
        Cycles(3000); // the scan has marked both trains' blocks, the stages are settled
        ASSERT_EQ(std::as_const(BlockTab)[kBlockA1].Stat & 1, 1);
        ASSERT_EQ(std::as_const(BlockTab)[kBlockA2].Stat & 1, 1);
        if (c.routeSet) {
            QueueRoute(CmdSetRoute, kRoute2);
            Cycles(10000);
            ASSERT_NE(std::as_const(StrassenTab)[kRoute2].Aktiv, 0);
        }
        // (A memory made to forget, once a second, runs its stage's full pass, which opens every
        // record it handles, as the stage without a memory does: left out here.)
        std::string changed;
        {
            const test::MemoryTrustFor unlimited(TMemoryTrust::Unlimited);
            const auto before = WriteCounts();
            Cycles(3000);
            changed = Changed(before);
        }
        EXPECT_EQ(changed, "");
        action_.reset();
        test::SampleLayout();
        CreateAllSymbols(windows_);
    }
}

// What reads the whole layout once it is loaded: the symbol creation, and the writers of the
// layout file, the operating state and the train runs.
TEST_F(ReadCounts, SymbolCreationAndTheWritersOnlyRead) {
    fs::create_directories(dir_);
    // (The saves put their backups into the working folder: the test's own.)
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    test::WriteSampleFiles(dir_.string());
    test::EmptyLayout();
    ASSERT_TRUE(LoadData(Path("Beispiel.dat"), true, windows_));
    (void)BLoad(Path("Beispiel.bda"), true);
    ASSERT_TRUE(LoadZlf(Path("Beispiel.zlf")));
    // The sample has no push-button rows: its first save puts the editor's title row into the
    // empty table (a real change). Saved again, the table holds what the editor hands over.
    SaveData(Path("Beispiel.dat"));
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"symbol creation", [this] { CreateAllSymbols(windows_); }},
        {"layout file", [this] { SaveData(Path("Beispiel.dat")); }},
        {"operating state", [this] { BSave(Path("Beispiel.bda"), 1); }},
        {"train runs", [this] { SaveZlf(Path("Beispiel.zlf")); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        const auto before = WriteCounts();
        run();
        EXPECT_EQ(Changed(before), "");
    }
}

} // namespace
} // namespace varex
