// The control cycle when the ports take the time real ports take: the emulated board at the
// largest card counts, each port access 1 us on the manual clock (the adapter's five or six
// accesses per register each counted), so that through the adapter the port work of one cycle
// is longer than the 20 ms scan and drive intervals. The cycle keeps the order of its stages and
// runs each at most once, a coil keeps its power for its pulse time (never two at once), the
// watchdog rises once in every cycle, and the cycle counter of the main window shows the cycles
// that began in the last second.
#include "data/config.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace varex {
namespace {

using namespace std::chrono_literals;
using test::CoilEvent;

// The manual clock, which also notes the time each cycle reads first (the time of its start,
// by which it counts its second).
class CycleClock : public test::ManualClock {
public:
    std::int64_t TimeOfDayMs() override {
        const std::int64_t now = test::ManualClock::TimeOfDayMs();
        if (cycleBegun) {
            cycleBegun = false;
            starts.push_back(now);
        }
        return now;
    }
    bool cycleBegun = false;
    std::vector<std::int64_t> starts;
};

// The program's component on an emulated board of its own whose accesses take their time on
// the cycle clock, every card count at its largest.
class PortCostTest : public test::EngineTest {
protected:
    PortCostTest() {
        SetVarex(&hard_);
        SetPortIo(&board_);
        const ChannelCounts c = ChannelCountsFromCards({64, 64, 64, 32, 32, 16, 16, 25, 25, 25});
        SetChannelCounts(hard_, c);
        hard_.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
        MelderIntervall = 20;
        FahrIntervall = 20;
        TastenIntervall = 100;
        OperationSwitch = true;
        layout.Turnout(5);
        layout.Turnout(9);
    }
    ~PortCostTest() override {
        OperationSwitch = false;
        SetVarex(&emulated.hard);
        SetPortIo(&emulated.port);
    }

    void Connect(bool adapter, std::chrono::nanoseconds cost) {
        if (adapter) {
            board_.UseAdapter(0x278);
            hard_.LptModus = 1;
            hard_.SetLptBasis(0x278);
        }
        hard_.InitHardware();
        ASSERT_EQ(hard_.PortSimulation(), 0);
        board_.SetAccessCost(cost, &cycleClock_);
    }

    // Runs the thread's loop for ms of the clock as the thread body does (a cycle, then its
    // pause of 1 ms), noting the parts of each cycle.
    void Run(trdAction& t, std::int64_t ms) {
        t.PartMark = [this](CyclePart part) {
            if (part == CyclePart::Start) {
                parts.emplace_back();
                cycleClock_.cycleBegun = true;
            }
            parts.back().push_back(part);
        };
        const std::int64_t end = cycleClock_.TimeOfDayMs() + ms;
        while (cycleClock_.TimeOfDayMs() < end) {
            t.Cycle();
            cycleClock_.Sleep(1);
            board_.ClearLog();
        }
        t.PartMark = nullptr;
    }
    // The longest time from the start of a cycle to the start of the next.
    std::int64_t LongestCycle() const {
        std::int64_t longest = 0;
        for (std::size_t i = 1; i < cycleClock_.starts.size(); ++i) {
            longest = std::max(longest, cycleClock_.starts[i] - cycleClock_.starts[i - 1]);
        }
        return longest;
    }

    CycleClock cycleClock_;
    test::ScopedClock scopedCycleClock_{cycleClock_};
    test::EmulatedBoard board_;
    TvarexHard hard_{&board_};
    std::vector<std::vector<CyclePart>> parts;
};

// Two turnout commands, through the ISA card (about 11 ms of port work in a cycle that scans
// and drives: within the 20 ms intervals) and through the adapter (about 66 ms: every cycle is
// longer than the intervals).
TEST_F(PortCostTest, PortWorkLongerThanAnInterval) {
    // Long enough for both pulses: the first 500 ms after the thread's creation, 200 ms, the
    // pause of 500 ms, the second.
    constexpr std::int64_t kRun = 1700;
    struct Case {
        bool adapter;
        int firstCoil; // 1, 2: the sub-code of the command for turnout 9, then the other for 5
        CoilEvent first;
        CoilEvent second;
    };
    for (const Case& c : {Case{false, 1, {CoilEvent::Turnout, 17}, {CoilEvent::Turnout, 10}},
                          Case{true, 2, {CoilEvent::Turnout, 18}, {CoilEvent::Turnout, 9}}}) {
        SCOPED_TRACE(c.adapter ? "adapter" : "ISA card");
        parts.clear();
        cycleClock_.starts.clear();
        Connect(c.adapter, 1us);
        trdAction t{hard_};
        t.Begin();
        const int risesBefore = board_.WatchdogRises();
        const std::size_t spansBefore = board_.CoilSpans().size();
        PushCommand(CmdTurnout, c.firstCoil, 9);
        PushCommand(CmdTurnout, 3 - c.firstCoil, 5);
        Run(t, kRun);
        const int cycles = static_cast<int>(parts.size());
        ASSERT_GT(cycles, 10);
        const std::int64_t longest = LongestCycle();
        EXPECT_EQ(longest > 20, c.adapter) << longest << " ms";

        // Each cycle's parts in their order, each part at most once. The scan and the drive
        // stage run at the latest in the cycle after their interval: through the adapter in
        // every cycle.
        int keyStages = 0;
        std::vector<std::int64_t> scans;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::vector<CyclePart>& cycle = parts[i];
            EXPECT_TRUE(std::is_sorted(cycle.begin(), cycle.end()) &&
                        std::adjacent_find(cycle.begin(), cycle.end()) == cycle.end());
            const bool scan =
                std::find(cycle.begin(), cycle.end(), CyclePart::Blocks) != cycle.end();
            const bool drive =
                std::find(cycle.begin(), cycle.end(), CyclePart::BlockOutputs) != cycle.end();
            EXPECT_EQ(scan, drive);
            if (c.adapter) {
                EXPECT_TRUE(scan) << "cycle " << i;
            }
            if (scan) {
                scans.push_back(cycleClock_.starts[i]);
            }
            keyStages += std::count(cycle.begin(), cycle.end(), CyclePart::Keys) > 0 ? 1 : 0;
        }
        for (std::size_t i = 1; i < scans.size(); ++i) {
            EXPECT_LE(scans[i] - scans[i - 1], std::max<std::int64_t>(longest, 21) + 1);
        }
        EXPECT_LE(keyStages, kRun / 100 + 1);
        EXPECT_GE(keyStages, kRun / (100 + longest) - 1);

        // Both coils had power one after the other, each for its pulse time (200 ms) and at
        // most one cycle more, with the pause (500 ms) between them.
        const auto spans = board_.CoilSpans();
        ASSERT_EQ(spans.size(), spansBefore + 2);
        const auto& first = spans[spansBefore];
        const auto& second = spans[spansBefore + 1];
        EXPECT_EQ(first.coil, c.first);
        EXPECT_EQ(second.coil, c.second);
        for (const auto& span : {first, second}) {
            EXPECT_GT(span.off - span.on, 200);
            EXPECT_LE(span.off - span.on, 200 + longest + 1);
        }
        EXPECT_GT(second.on - first.off, 500);
        EXPECT_FALSE(board_.TwoCoilsEverPowered());

        // The watchdog rose once in every cycle, never further apart than the longest cycle.
        const auto rises = board_.WatchdogRiseTimes();
        ASSERT_EQ(static_cast<int>(rises.size()) - risesBefore, cycles);
        for (std::size_t i = static_cast<std::size_t>(risesBefore) + 1; i < rises.size(); ++i) {
            EXPECT_LE(rises[i] - rises[i - 1], longest);
        }
        EXPECT_TRUE(board_.Faults().empty());
        EXPECT_EQ(sink.Text(PanelControl::lbVQ), "");
        t.End();
    }
}

// What "lUmlauf" shows once a second: the cycles that began in the second before. With a medium
// installation (16 block, 8 auxiliary-block, 16 detector, 8 turnout, 4 signal cards, 4 cards
// on each button chain, 8 on LED chains 1 and 2): through the ISA card (cycles within the
// intervals), through the adapter at 3 us per access (cycles of about 40 ms) and at 100 us (a
// cycle longer than a second).
TEST_F(PortCostTest, CycleCounterShowsTheCyclesOfTheLastSecond) {
    const ChannelCounts medium = ChannelCountsFromCards({16, 8, 16, 8, 4, 4, 4, 8, 8, 0});
    SetChannelCounts(hard_, medium);
    hard_.EinDatenBytes = static_cast<std::uint16_t>(medium.einDatenBytes);
    struct Case {
        bool adapter;
        std::chrono::nanoseconds cost;
        std::int64_t ms;
    };
    for (const Case& c : {Case{false, 1us, 3200}, Case{true, 3us, 3200}, Case{true, 100us, 7000}}) {
        SCOPED_TRACE(std::to_string(c.cost.count()) + (c.adapter ? " ns adapter" : " ns ISA"));
        parts.clear();
        cycleClock_.starts.clear();
        Connect(c.adapter, c.cost);
        trdAction t{hard_};
        t.Begin();
        LastSecond = static_cast<std::uint16_t>(cycleClock_.TimeOfDayMs() / 1000 % 60);
        sink.Clear();
        Run(t, c.ms);
        if (c.adapter) {
            EXPECT_GT(LongestCycle(), c.cost == 3us ? 20 : 1000);
        }
        std::vector<std::string> shown;
        for (const std::string& call : sink.Calls()) {
            if (call.rfind("lUmlauf text=", 0) == 0) {
                shown.push_back(call.substr(13));
            }
        }
        // The cycles that began in each second.
        std::map<std::int64_t, int> perSecond;
        for (const std::int64_t start : cycleClock_.starts) {
            ++perSecond[start / 1000];
        }
        std::vector<std::string> truth;
        for (std::size_t i = 1; i < cycleClock_.starts.size(); ++i) {
            const std::int64_t second = cycleClock_.starts[i] / 1000;
            if (second != cycleClock_.starts[i - 1] / 1000) {
                truth.push_back(std::to_string(perSecond[second - 1]));
            }
        }
        ASSERT_GE(shown.size(), 3u);
        ASSERT_EQ(shown.size(), truth.size());
        // The first value counts the second in which operation began, from its start.
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()),
                  std::vector<std::string>(truth.begin() + 1, truth.end()));
        t.End();
    }
}

} // namespace
} // namespace varex
