// Whole tables replaced while operation runs reach every memory of the control thread through the
// tables themselves: the layout loaded (with and without its operating state, into an empty
// program as "Laden direkt" does while "Varex ein" is down), the operating state loaded,
// "Alles schliessen" and a load after it, the run-time fields reset, and the editor's bulk
// changes (a table assigned back as a delete is undone, a track appended and one removed). The
// sample's two trains stand in 10B1 and 10B2, each held only by its stop detector (the block
// inputs stay free): after each change, under the self-check, both blocks show occupied in their
// records and on their symbols from the first scan on, and the check finds nothing.
//
// A loader that copies the block table in past its counts (the mistake the tables' own
// whole-table operations are there to rule out) is planted too: the self-check names it, and
// without the check (the user's program) the blocks show occupied again within a second, when
// the block scan's memory is made to forget.
#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/saved_state.h"
#include "data/zug_tab.h"
#include "engine/memory.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/operation_test.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "support/self_check_guard.h"
#include "support/temp_folder.h"
#include "symbols/create.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <cstring>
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

class LoadsInOperation : public test::OperationTest {
public: // (the cases' changes reach the fixture)
    ~LoadsInOperation() override {
        std::error_code ignored;
        fs::current_path(cwd_, ignored);
    }

    void Layout() override {
        cwd_ = fs::current_path();
        fs::current_path(dir_.Dir()); // (the saves put their backups into the working folder)
        // The operating state with the two trains in their blocks; the layout as saved before
        // they were put there (both blocks free in the file, so that only a scan shows them
        // occupied), with the stop detectors, and (for the plant) without them.
        test::SampleLayout();
        BSave(Path("Anlage.bda"), 0);
        for (int b : kTrainBlocks) {
            BlockTab[b].Stat = 0;
        }
        SaveData(Path("Ohne.dat"));
        BlockTab[kBlockA1].HPv = kStop[0];
        BlockTab[kBlockA2].HPv = kStop[1];
        SaveData(Path("Anlage.dat"));
        test::EmptyLayout();
        Zeitfaktor = 1;
    }

    // One cycle with a scan.
    void Scan() { Cycles(1); }

    // Under the layout lock, as the GUI thread does it between two cycles.
    void Between(const std::function<void()>& change) {
        LayoutGuard guard(LayoutLock());
        change();
    }

    // The layout loaded from the file with stop detectors, as "Laden direkt" loads it (with the
    // operating state beside it, its run state kept) or as the editor's "Daten laden" does
    // (without).
    void Load(bool keepRunState) {
        ASSERT_TRUE(LoadData(Path("Anlage.dat"), keepRunState, windows_));
        if (keepRunState) {
            ASSERT_TRUE(BLoad(Path("Anlage.bda"), true).loaded);
        }
    }

    std::string Path(const char* name) const { return dir_.Path(name); }

    test::TempFolder dir_{"loads"};
    fs::path cwd_;
};

TEST_F(LoadsInOperation, EveryWholeTableChangeReachesTheMemoriesFromTheFirstScan) {
    struct Case {
        const char* name;
        bool layoutBefore; // the layout is loaded (and operation settled on it) before
        std::function<void(LoadsInOperation&)> change;
        std::function<void(LoadsInOperation&)> then = nullptr; // after a scan
    };
    const Case cases[] = {
        {"the layout loaded into the empty program with its operating state", false,
         [](LoadsInOperation& t) { t.Load(true); }},
        {"the layout loaded into the empty program without the operating state", false,
         [](LoadsInOperation& t) { t.Load(false); }},
        {"the operating state loaded", true,
         [](LoadsInOperation& t) {
             const BLoadResult r = BLoad(t.Path("Anlage.bda"), false);
             ASSERT_TRUE(r.loaded);
             for (int b : r.bloecke) {
                 ArToBlock(b);
             }
         }},
        {"the run-time fields reset as a load without the operating state resets them", true,
         [](LoadsInOperation&) { ApplyLoadResets(false); }},
        {"the fixed tables back to their defaults and the layout loaded over them", true,
         [](LoadsInOperation& t) {
             ClearLayoutData();
             t.Load(false);
         }},
        {"Alles schliessen, a scan, and the layout loaded again", true,
         [](LoadsInOperation& t) { CloseLayout(t.windows_); },
         [](LoadsInOperation& t) { t.Load(true); }},
        {"the block and train tables assigned back, as the editor undoes a delete", true,
         [](LoadsInOperation&) {
             TBlockTab blocks = BlockTab;
             TZugTab trains = ZugTab;
             for (int b = 1; b <= MaxBloecke; ++b) {
                 blocks[b].Stat = 0;
             }
             BlockTab = blocks;
             ZugTab = trains;
         }},
        {"a track appended and the first removed, as the editor's track page and delete do", true,
         [](LoadsInOperation& t) {
             TvarexGleis& g = GleisTab.Append();
             InitGleisNew(g, AnzGleise);
             AnzGleise = static_cast<std::int16_t>(GleisTab.Length());
             GleisTab.Remove(0);
             AnzGleise = static_cast<std::int16_t>(GleisTab.Length());
             LoadRules(Table(TLayoutTable::Gleise), TLoadRules::WithoutState);
             CreateAllSymbols(t.windows_);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Between([this, &c] {
            test::EmptyLayout();
            if (c.layoutBefore) {
                Load(true);
            }
        });
        Cycles(2000); // settled: the memories pass over what has not changed
        if (c.layoutBefore) {
            for (int b : kTrainBlocks) {
                ASSERT_TRUE(ShowsOccupied(b));
            }
        }
        Between([this, &c] { c.change(*this); });
        if (c.then) {
            Scan();
            Between([this, &c] { c.then(*this); });
        }
        Scan();
        for (int b : kTrainBlocks) {
            EXPECT_TRUE(ShowsOccupied(b)) << "block " << b;
        }
        Cycles(1000);
        for (int b : kTrainBlocks) {
            EXPECT_TRUE(ShowsOccupied(b)) << "block " << b;
        }
        EXPECT_TRUE(reports.empty()) << reports.front();
        reports.clear();
    }
}

// The maintainer's mistake: the block table copied in from a layout file through a pointer taken
// from the const table, so that no count of the table moves.
void LoadBlocksPastTheirCounts(const std::string& path) {
    // (The layout's saved state has a check of its own that stops the program on such a copy:
    // what was noted of the layout is forgotten first, as a load does.)
    ForgetLayoutNote();
    const std::string bytes = ReadWholeFile(path);
    const LayoutFileSections s = CheckLayoutFile(bytes);
    auto* blocks = const_cast<TvarexBlock*>(std::as_const(BlockTab).data());
    std::memcpy(static_cast<void*>(blocks), bytes.data() + s.offset[2],
                sizeof(TvarexBlock) * TBlockTab::length);
}

TEST_F(LoadsInOperation, ABlockTableCopiedInPastItsCountsIsNamedAndHealsWithinASecond) {
    if (!kSelfCheck) {
        GTEST_SKIP() << "a build without the self-check";
    }
    // The layout without the stop detectors runs; the trains' blocks show free (nothing reports
    // them). Then the layout with the detectors is copied in past the counts.
    auto start = [this] {
        Between([this] {
            test::EmptyLayout();
            ASSERT_TRUE(LoadData(Path("Ohne.dat"), false, windows_));
        });
        Cycles(2000);
        ASSERT_FALSE(ShowsOccupied(kBlockA1));
        Between([this] { LoadBlocksPastTheirCounts(Path("Anlage.dat")); });
    };

    // With the self-check (the tests): its first scan names the block the memory passed over.
    start();
    Scan();
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.front().find("stage \"Block\""), std::string::npos) << reports.front();
    EXPECT_NE(reports.front().find("BlockTab[1].Stat"), std::string::npos) << reports.front();
    // The check reports: it does not mend what the stage left.
    EXPECT_FALSE(ShowsOccupied(kBlockA1));
    reports.clear();

    // Without it (the user's program): the mistake shows, and is mended within a second.
    const test::SelfCheckOff off;
    start();
    const std::int64_t from = clock.TimeOfDayMs();
    Scan();
    EXPECT_FALSE(ShowsOccupied(kBlockA1)); // (the mistake is live: the plant works)
    std::int64_t healed = -1;
    for (int i = 0; i < 100 && healed < 0; ++i) {
        Scan();
        if (ShowsOccupied(kBlockA1) && ShowsOccupied(kBlockA2)) {
            healed = clock.TimeOfDayMs() - from;
        }
    }
    EXPECT_GE(healed, 0);
    EXPECT_LE(healed, TTrustLimit::kTrustMs);
}

} // namespace
} // namespace varex
