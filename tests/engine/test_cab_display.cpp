#include "engine/cab_display.h"

#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/zug_tab.h"
#include "engine/cab_show.h"
#include "engine/cab_switches.h"
#include "engine/route_labels.h"
#include "platform/convert.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

// The desk: speed LEDs L 0 .. 15 at LEDs 1 .. 16, the segments of digit d at 100 + 8 (d - 1)
// + s, the signal display at 201 .. 209. Train 7 in the cab, standing in block 5 forward.
class CabDisplayTest : public test::EngineTest {
public:
    CabDisplayTest() : zug(layout.Train(7)) {
        hard.Led1Anzahl = 800;
        TvarexPult& p = Stellpult;
        for (int i = 0; i <= 15; ++i) {
            p.L[i] = static_cast<std::int16_t>(1 + i);
        }
        for (int d = 1; d <= 3; ++d) {
            for (int s = 1; s <= 8; ++s) {
                p.S[d][s] = static_cast<std::int16_t>(100 + 8 * (d - 1) + s);
            }
        }
        p.Red1 = 201;
        p.Red2 = 202;
        p.Green = 203;
        p.Yellow = 204;
        p.White = 205;
        p.Vyo = 206;
        p.Vyu = 207;
        p.Vgo = 208;
        p.Vgu = 209;
        p.SigAnz = 1;
        layout.Block(5);
        zug.Ort = 5;
        zug.RiIst = 1;
        zug.Vist = zug.Min;
        CabTrain = 7;
        signal = layout.Signal();
        BlockTab[5].SigV = static_cast<std::int16_t>(signal);
    }
    std::set<int> Lit(int from, int to) const {
        std::set<int> lit;
        for (int led = from; led <= to; ++led) {
            if (hard.Led1Dat[led] != 0) {
                lit.insert(led);
            }
        }
        return lit;
    }

    TvarexZug& zug;
    int signal = -1;
};

TEST_F(CabDisplayTest, SpeedLedsSegmentsAndSignalDisplay) {
    struct Case {
        const char* name;
        std::function<void(CabDisplayTest&)> setup;
        std::function<void(CabDisplayTest&)> show;
        int from, to;      // the LEDs looked at
        std::set<int> lit; // those of them lit afterwards
    };
    auto leds = [](CabDisplayTest& t) {
        SpeedLeds(7);
        (void)t;
    };
    auto signals = [](CabDisplayTest&) { DeskSignalDisplay(7); };
    auto second = [](CabDisplayTest&) { SecondDisplay(7, 0); };
    auto setSignal = [](int wert, int wertV, int typ) {
        return [=](CabDisplayTest& t) {
            TvarexSignal& s = SignalTab[t.signal];
            s.Wert = static_cast<std::int16_t>(wert);
            s.WertV = static_cast<std::int16_t>(wertV);
            s.Typ = static_cast<std::int16_t>(typ);
        };
    };
    const std::set<int> all15 = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Case cases[] = {
        {"standing, target a third up",
         [](CabDisplayTest& t) { t.zug.Vsoll = 533; },
         leds,
         1,
         16,
         {1, 6}},
        {"standing at Min", [](CabDisplayTest& t) { t.zug.Vsoll = 200; }, leds, 1, 16, {1}},
        {"moving at half the range",
         [](CabDisplayTest& t) { t.zug.Vist = 700; },
         leds,
         1,
         16,
         {2, 3, 4, 5, 6, 7, 8, 9}},
        {"moving at Max", [](CabDisplayTest& t) { t.zug.Vist = 1200; }, leds, 1, 16, all15},
        {"no range, moving",
         [](CabDisplayTest& t) {
             t.zug.Max = 200;
             t.zug.Vist = 300;
         },
         leds, 1, 16, all15},
        {"no range, standing with a target",
         [](CabDisplayTest& t) {
             t.zug.Max = 100;
             t.zug.Vsoll = 900;
         },
         leds,
         1,
         16,
         {1, 16}},
        // digits 0, 0, 7: segments a, f, b, e, c, d of the zeros, a, b, c of the seven
        {"train 7 on the display",
         [](CabDisplayTest&) {},
         second,
         101,
         124,
         {101, 102, 103, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 119, 122}},
        {"no signal ahead",
         [](CabDisplayTest& t) {
             BlockTab[5].SigV = -1;
             (void)t;
         },
         signals,
         201,
         209,
         {}},
        {"Hp0", setSignal(0, 0, 1), signals, 201, 209, {201, 202}},
        {"Hp1, Vr0", setSignal(1, 0, 1), signals, 201, 209, {203, 206, 207}},
        {"Hp1, Vr1", setSignal(1, 1, 1), signals, 201, 209, {203, 208, 209}},
        {"Hp1, Vr2", setSignal(1, 2, 1), signals, 201, 209, {203, 206, 209}},
        {"Hp1, Vr2 at Hp2 speed",
         [setSignal](CabDisplayTest& t) {
             setSignal(1, 2, 1)(t);
             t.zug.bHp2 = 1;
         },
         signals,
         201,
         209,
         {203, 204, 206, 209}},
        {"Hp1 while shunting",
         [setSignal](CabDisplayTest& t) {
             setSignal(1, 0, 1)(t);
             t.zug.bRng = 1;
         },
         signals,
         201,
         209,
         {201, 205}},
        {"Sh1 of a main signal", setSignal(3, 0, 2), signals, 201, 209, {201, 205}},
        {"Sh1 of a shunting signal", setSignal(3, 0, 4), signals, 201, 209, {205}},
        {"other aspect", setSignal(2, 0, 1), signals, 201, 209, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // every LED on, so that the display must darken what it does not show
        for (int led = c.from; led <= c.to; ++led) {
            hard.Led1Dat[led] = 1;
        }
        TvarexZug saved = zug;
        const std::int16_t sigV = BlockTab[5].SigV;
        c.setup(*this);
        c.show(*this);
        EXPECT_EQ(Lit(c.from, c.to), c.lit);
        zug = saved;
        BlockTab[5].SigV = sigV;
    }
}

// 15 (value - Min) / range + 1/10 is an exact half for these speeds; the count rounds it to
// the even neighbour. (Worked out in single precision, 2.5 came out a little above and 1.5 a
// little below the half, one LED too many or too few.)
TEST_F(CabDisplayTest, ExactHalvesRoundToTheEvenCount) {
    struct Case {
        int min, max, speed;
        int count;         // 15 (speed - Min) / range + 0.1, rounded
        std::set<int> lit; // L entries lit, standing with Vsoll = speed
        std::set<int> bar; // L entries lit, moving with Vist = speed
    };
    const Case cases[] = {
        {0, 100, 16, 2, {0, 2}, {1, 2}},                            // 2.4 + 0.1 = 2.5
        {0, 150, 14, 2, {0, 2}, {1, 2}},                            // 1.4 + 0.1 = 1.5
        {0, 150, 4, 0, {0}, {}},                                    // 0.4 + 0.1 = 0.5
        {0, 150, 24, 2, {0, 2}, {1, 2}},                            // 2.4 + 0.1 = 2.5
        {0, 150, 94, 10, {0, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, // 9.4 + 0.1 = 9.5
        {0, 1000, 960, 14, {0, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {200, 1200, 760, 8, {0, 8}, {1, 2, 3, 4, 5, 6, 7, 8}}, // 8.4 + 0.1 = 8.5
        {100, 1200, 496, 6, {0, 6}, {1, 2, 3, 4, 5, 6}},       // 5.4 + 0.1 = 5.5
        {150, 1000, 796, 12, {0, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    // the L entries lit: entry i is LED i + 1
    auto litEntries = [this] {
        std::set<int> entries;
        for (int led : Lit(1, 16)) {
            entries.insert(led - 1);
        }
        return entries;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << ", speed " << c.speed);
        zug.Min = static_cast<std::int16_t>(c.min);
        zug.Max = static_cast<std::int16_t>(c.max);
        EXPECT_EQ(SpeedLedCount(7, c.speed), c.count);
        zug.Vist = zug.Min;
        zug.Vsoll = static_cast<std::int16_t>(c.speed);
        SpeedLeds(7);
        EXPECT_EQ(litEntries(), c.lit) << "standing";
        zug.Vist = static_cast<std::int16_t>(c.speed);
        SpeedLeds(7);
        EXPECT_EQ(litEntries(), c.bar) << "moving";
    }
}

// Every speed of common ranges (and some beyond them) against the exact value, rounded by its
// own rule: the whole number nearest to 15 (v - Min) / range + 1/10, of two equally near the
// even one, at most 15.
TEST_F(CabDisplayTest, LedCountOverWholeRangesMatchesTheExactValue) {
    auto reference = [](long long min, long long max, long long v) {
        // x = num / den; |x - k| compared as |num - k den|
        const long long num = 150 * (v - min) + (max - min);
        const long long den = 10 * (max - min);
        long long best = 0;
        long long bestDistance = -1;
        for (long long k = -5; k <= 20; ++k) {
            const long long distance = std::llabs(num - k * den);
            if (bestDistance < 0 || distance < bestDistance ||
                (distance == bestDistance && k % 2 == 0)) {
                best = k;
                bestDistance = distance;
            }
        }
        return std::min<long long>(best, 15);
    };
    const std::pair<int, int> ranges[] = {{0, 100},    {0, 150},    {0, 1000}, {200, 1200},
                                          {100, 1200}, {150, 1000}, {10, 300}, {500, 1200},
                                          {0, 1},      {-30, 45},   {0, 32767}};
    int halves = 0;
    for (const auto& [min, max] : ranges) {
        zug.Min = static_cast<std::int16_t>(min);
        zug.Max = static_cast<std::int16_t>(max);
        const int range = max - min;
        for (int v = std::max(min - range / 10, -32768); v <= std::min(max + range / 10, 32767);
             ++v) {
            ASSERT_EQ(SpeedLedCount(7, v), reference(min, max, v))
                << min << " .. " << max << ", speed " << v;
            halves += (150 * (v - min) + range) % (10 * range) * 2 == 10 * range ? 1 : 0;
        }
    }
    EXPECT_GE(halves, 50); // the sweep passes over many exact halves
}

TEST_F(CabDisplayTest, KeypadEntryKeepsTheDisplayAndDesksWithoutLedsAreLeftAlone) {
    hard.Led1Dat[101] = 0;
    SecondDisplay(7, 1);
    EXPECT_EQ(hard.Led1Dat[101], 0);
    Stellpult.L[1] = 0; // no speed LEDs on this desk
    hard.Led1Dat[1] = 0;
    SpeedLeds(7);
    EXPECT_EQ(hard.Led1Dat[1], 0);
    Stellpult.SigAnz = 0;
    hard.Led1Dat[201] = 0;
    SignalTab[signal].Wert = 0;
    DeskSignalDisplay(7);
    EXPECT_EQ(hard.Led1Dat[201], 0);
}

TEST_F(CabDisplayTest, RouteLabelColoursOnceASecond) {
    layout.Block(8).Zug = 7;
    layout.Block(9).Zug = 0;
    layout.Block(10).Zug = 3;
    layout.Train(3).Vist = 500;
    zug.Vist = 200;
    const std::vector<std::string> captions = {"8", "9", "X", "", "10", "abc", "700"};
    for (int i = 0; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), captions[static_cast<std::size_t>(i)]);
        sink.SetColor(FstFolgeLabel(i), PanelColor::Blue);
    }
    EXPECT_EQ(sink.Text(PanelControl::FstFolge0), "8");
    EXPECT_EQ(CabLabel(FstFolgeLabel(2)), "X");
    SecondDisplay(7, 0);
    const std::vector<std::string> colours = {"red",  "white", "blue", "white",
                                              "lime", "blue",  "blue"};
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(sink.State("FstFolgeLabels[" + std::to_string(i) + "] color"),
                  colours[static_cast<std::size_t>(i)])
            << i;
    }
}

TEST_F(CabDisplayTest, CabSpeedDisplayWritesWhatChanged) {
    zug.Vist = 700;
    zug.bHp2 = 1;
    CabSpeedDisplay(7, false, true);
    EXPECT_EQ(sink.State("lbStop visible"), "0");
    EXPECT_EQ(sink.State("lbSchleich visible"), "1");
    EXPECT_EQ(sink.State("lbHp2 visible"), "1");
    EXPECT_EQ(sink.Text(PanelControl::lbTempo), "70");
    EXPECT_EQ(sink.State("ZugTempoIst position"), "50");
    EXPECT_EQ(TraceText, "Fahren - Led aktualisieren");
    sink.Clear();
    CabSpeedDisplay(7, false, true);
    EXPECT_TRUE(sink.Calls().empty());
    zug.Vist = 710;
    CabSpeedDisplay(7, true, true);
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"lbStop visible=1", "lbTempo text=71",
                                                      "ZugTempoIst position=51"}));
    // another train in the cab: everything is shown again
    TvarexZug& other = layout.Train(8);
    other.Vist = 710;
    CabTrain = 8;
    sink.Clear();
    CabSpeedDisplay(8, true, true);
    EXPECT_EQ(sink.Calls().size(), 5u);
    // a train without a range shows a full bar while it moves
    other.Max = other.Min;
    CabSpeedDisplay(8, true, true);
    EXPECT_EQ(sink.State("ZugTempoIst position"), "100");
}

// Whatever puts a train into the cab shows its speed whole, figure and bar: the figure does not
// go on showing the speed of the train shown before. A standing train shows its "u" value
// (Min div 10) beside an empty bar; both show standstill.
TEST_F(CabDisplayTest, FigureAndBarShowTheSpeedOfTheSameTrain) {
    zug.Vist = 930; // train 7 runs: 93 and 73 %
    CabSpeedDisplay(7, false, false);
    ASSERT_EQ(sink.Text(PanelControl::lbTempo), "93");
    ASSERT_EQ(sink.State("ZugTempoIst position"), "73");
    TvarexZug& standing = layout.Train(8);
    standing.Vist = standing.Min;
    layout.Block(6);
    standing.Ort = 6;
    BlockTab[6].Zug = 8;
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"train list", [] { CabShowTrain(8, "008"); }},
        {"desk selection", [] { ReglerShow(8); }},
        {"route out of a storage block", [] { ShowTrainInCab(6); }},
    };
    for (const auto& [name, show] : ways) {
        SCOPED_TRACE(name);
        CabTrain = 7;
        CabSpeedDisplay(7, false, false);
        show();
        EXPECT_EQ(CabTrain.load(), 8);
        EXPECT_EQ(sink.Text(PanelControl::lbTempo), IntToStr(standing.Min / 10));
        EXPECT_EQ(sink.Text(PanelControl::lTempoU), IntToStr(standing.Min / 10));
        EXPECT_EQ(sink.State("ZugTempoIst position"), "0");
    }
    // Braking to a stop: the last pass shows the train at its Min, figure and bar alike.
    zug.Vist = zug.Min;
    CabTrain = 7;
    CabSpeedDisplay(7, true, true);
    EXPECT_EQ(sink.Text(PanelControl::lbTempo), IntToStr(zug.Min / 10));
    EXPECT_EQ(sink.State("ZugTempoIst position"), "0");
}

} // namespace
} // namespace varex
