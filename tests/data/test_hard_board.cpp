// The hardware component against the emulated interface board, through the ISA card and
// through the parallel-port adapter.
#include "test_hard_fixture.h"

#include <functional>
#include <iostream>
#include <map>
#include <thread>

namespace varex::test {
namespace {

using Coil = CoilEvent;

class HardBoard : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            fx.UseAdapter(0x378);
        }
        SetMaximumCounts(hard);
        hard.InitHardware();
        ASSERT_EQ(hard.PortSimulation(), 0);
        hard.ClearImages();
    }
    void TearDown() override {
        EXPECT_TRUE(board.Faults().empty()) << board.Faults().front();
        EXPECT_FALSE(board.TwoCoilsEverPowered());
        if (GetParam()) {
            EXPECT_EQ(board.AdapterControl(), 0x00);
        }
    }
    bool NoCoilStageSet() const {
        for (int s = 1; s <= 512; ++s) {
            if (board.TurnoutStage(s) || board.SignalStage(s)) {
                return false;
            }
        }
        return true;
    }

    BoardFixture fx;
    EmulatedBoard& board = fx.board;
    TvarexHard& hard = fx.hard;
};

INSTANTIATE_TEST_SUITE_P(Access, HardBoard, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Adapter" : "Isa"; });

TEST_P(HardBoard, InitProgramsBothChips) {
    EXPECT_EQ(board.ModeWord(1), 0x89);
    EXPECT_EQ(board.ModeWord(2), 0x82);
}

TEST_P(HardBoard, TurnoutPulsePowersExactlyTheChosenCoil) {
    struct Case {
        int weiche, lage, coil;
    };
    std::vector<Coil> history;
    for (const Case c :
         {Case{3, 1, 5}, Case{3, 2, 6}, Case{1, 1, 1}, Case{128, 1, 255}, Case{256, 2, 512}}) {
        hard.StartTurnoutPulse(c.weiche, c.lage);
        EXPECT_EQ(board.PoweredCoils(), (std::vector<Coil>{{Coil::Turnout, c.coil}}))
            << c.weiche << "/" << c.lage;
        hard.EndTurnoutPulse();
        EXPECT_FALSE(board.CoilPower());
        EXPECT_TRUE(NoCoilStageSet()) << c.weiche << "/" << c.lage;
        history.push_back({Coil::Turnout, c.coil});
    }
    EXPECT_EQ(board.CoilHistory(), history);
}

TEST_P(HardBoard, SignalPulsePowersExactlyTheChosenCoil) {
    std::vector<Coil> history;
    for (int ausgang : {0, 4, 255, 511}) {
        hard.StartSignalPulse(ausgang);
        EXPECT_EQ(board.PoweredCoils(), (std::vector<Coil>{{Coil::Signal, ausgang + 1}}));
        hard.EndSignalPulse();
        EXPECT_TRUE(board.PoweredCoils().empty());
        EXPECT_TRUE(NoCoilStageSet()) << ausgang;
        history.push_back({Coil::Signal, ausgang + 1});
    }
    EXPECT_EQ(board.CoilHistory(), history);
}

TEST_P(HardBoard, NeverTwoCoilsWhateverTheOrderOfStartsAndEnds) {
    hard.StartSignalPulse(7);
    hard.EndTurnoutPulse(); // the panel ends "the turnout pulse" while a signal pulse runs
    hard.StartTurnoutPulse(3, 1);
    hard.StartTurnoutPulse(4, 2); // a new pulse before the end of the running one
    hard.StartSignalPulse(9);
    hard.EndSignalPulse();
    hard.StartTurnoutPulse(2, 2);
    hard.EndSignalPulse(); // the wrong end again
    EXPECT_EQ(board.CoilHistory(), (std::vector<Coil>{{Coil::Signal, 8},
                                                      {Coil::Turnout, 5},
                                                      {Coil::Turnout, 8},
                                                      {Coil::Signal, 10},
                                                      {Coil::Turnout, 4}}));
    EXPECT_TRUE(board.PoweredCoils().empty());
    EXPECT_TRUE(NoCoilStageSet());
}

TEST_P(HardBoard, WriteBlocksPutsEveryBlockByteOnItsCard) {
    hard.BlockAnzahl = 200;
    for (int b = 1; b <= 200; ++b) {
        hard.SetBlockDrive(b, b % 3 != 0, b % 2, b % 16);
    }
    for (int n = 1; n <= 400; n += 3) {
        hard.SetBlockSection(n, true);
    }
    hard.WriteBlocks();
    for (int b = 1; b <= 200; ++b) {
        EXPECT_EQ(board.BlockOutput(b), hard.BlockDat[b]) << b;
    }
    EXPECT_EQ(board.BlockOutput(201), 0);
}

TEST_P(HardBoard, WriteLedsAndClearLeds) {
    for (int k = 1; k <= 800; ++k) {
        hard.SetLed(k, k % 3 == 0 ? 1 : 0);
        hard.SetLed(1000 + k, k % 5 == 1 ? 1 : 0);
        hard.SetLed(2000 + k, k % 7 == 2 ? 1 : 0);
    }
    hard.WatchdogHigh();
    hard.WriteLeds();
    for (int k = 1; k <= 800; ++k) {
        ASSERT_EQ(board.Led(1, k), k % 3 == 0) << k;
        ASSERT_EQ(board.Led(2, k), k % 5 == 1) << k;
        ASSERT_EQ(board.Led(3, k), k % 7 == 2) << k;
    }
    EXPECT_FALSE(board.Watchdog()); // chain 3 writes carry the watchdog bit as 0
    hard.ClearLeds();
    EXPECT_EQ(board.LedsOn(1) + board.LedsOn(2) + board.LedsOn(3), 0);
    EXPECT_EQ(hard.Led1Dat[3], 1);
}

// Without "LED-Ketten nur bei Änderung" (the default) every WriteLeds writes every chain whole,
// as it always did: the same transfers, time after time, unchanged images or not.
TEST_P(HardBoard, EveryWriteOfTheLedsWritesAllChainsByDefault) {
    ManualClock clock;
    ScopedClock scoped(clock);
    ASSERT_EQ(hard.LedNurAenderung.load(), 0);
    hard.SetLed(5, 1);
    hard.SetLed(1800, 1);
    std::vector<PortAccess> first;
    for (int i = 0; i < 3; ++i) {
        fx.port.Clear();
        hard.WriteLeds();
        clock.Advance(20);
        if (i == 0) {
            first = fx.port.Accesses();
            EXPECT_EQ(first.size(), (GetParam() ? 6u : 1u) * (3u * (2u * 800u + 2u) + 2u));
        } else {
            EXPECT_TRUE(fx.port.Accesses() == first) << "write " << i;
        }
    }
}

// With "LED-Ketten nur bei Änderung": a chain is written when its image or its length changed,
// or when it would otherwise go unwritten for more than a second, and after anything that may
// have changed what the chains hold (cleared, reset, the interface set up anew).
TEST_P(HardBoard, LedChainsOnlyOnChangeAndOnceASecond) {
    ManualClock clock;
    ScopedClock scoped(clock);
    hard.Led1Anzahl = 64;
    hard.Led2Anzahl = 96;
    hard.Led3Anzahl = 32;
    const std::size_t perAccess = GetParam() ? 6u : 1u;
    // The accesses of one chain written whole with `lit` LEDs on.
    auto chain = [perAccess](std::size_t leds, std::size_t lit) {
        return perAccess * (2u * leds + lit + 2u);
    };
    auto write = [&] {
        fx.port.Clear();
        hard.WriteLeds();
        return fx.port.Count();
    };
    hard.LedNurAenderung = 1;
    hard.SetLed(3, 1);
    EXPECT_EQ(write(), chain(64, 1) + chain(96, 0) + chain(32, 0)) << "first: all";
    EXPECT_TRUE(board.Led(1, 3));
    clock.Advance(20);
    EXPECT_EQ(write(), 0u) << "nothing changed";
    hard.SetLed(1010, 1);
    clock.Advance(20);
    EXPECT_EQ(write(), chain(96, 1)) << "only chain 2";
    EXPECT_TRUE(board.Led(2, 10));
    hard.SetLed(1010, 1);
    clock.Advance(20);
    EXPECT_EQ(write(), 0u) << "set to what it was";
    hard.Led3Anzahl = 64;
    clock.Advance(20);
    EXPECT_EQ(write(), chain(64, 0)) << "a longer chain 3";

    // Once a second, every 20 ms a write: each chain (told by the length of its write) again
    // 1000 ms after its last.
    std::map<std::size_t, std::vector<std::int64_t>> written;
    for (std::int64_t ms = 20; ms <= 3000; ms += 20) {
        clock.Advance(20);
        if (const std::size_t n = write(); n > 0) {
            written[n].push_back(ms);
        }
    }
    ASSERT_EQ(written.size(), 3u);
    for (const auto& [accesses, at] : written) {
        ASSERT_GE(at.size(), 2u) << accesses;
        for (std::size_t i = 1; i < at.size(); ++i) {
            EXPECT_EQ(at[i] - at[i - 1], 1000) << accesses;
        }
    }

    // After the chains were cleared, reset or the interface set up anew: written whole.
    for (const auto& [name, op] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"ClearLeds", [&] { hard.ClearLeds(); }},
             {"ResetChains", [&] { hard.ResetChains(); }},
             {"InitHardware", [&] { hard.InitHardware(); }}}) {
        SCOPED_TRACE(name);
        op();
        clock.Advance(20);
        EXPECT_EQ(write(), chain(64, 1) + chain(96, 1) + chain(64, 0));
        EXPECT_TRUE(board.Led(1, 3));
        EXPECT_TRUE(board.Led(2, 10));
    }
    // Switched off again: every chain in every write.
    hard.LedNurAenderung = 0;
    clock.Advance(20);
    EXPECT_EQ(write(), chain(64, 1) + chain(96, 1) + chain(64, 0));
    EXPECT_EQ(write(), chain(64, 1) + chain(96, 1) + chain(64, 0));
}

// A latch disturbed on the card (here: a stray clock and latch on chain 1) while nothing changes
// in the images heals within a second.
TEST_P(HardBoard, ADisturbedLedChainHealsWithinASecond) {
    ManualClock clock;
    ScopedClock scoped(clock);
    hard.Led1Anzahl = 32;
    hard.LedNurAenderung = 1;
    hard.SetLed(4, 1);
    hard.WriteLeds();
    ASSERT_TRUE(board.Led(1, 4));
    hard.PortOut(kRegPortA1, 0x80); // a clock with data 0: LED 4's bit moves on to stage 5
    hard.PortOut(kRegPortA1, 0x00);
    hard.PortOut(kRegPortB1, 0x20);
    hard.PortOut(kRegPortB1, 0x00);
    ASSERT_FALSE(board.Led(1, 4));
    std::int64_t healed = -1;
    for (std::int64_t ms = 20; ms <= 1200 && healed < 0; ms += 20) {
        clock.Advance(20);
        hard.WriteLeds();
        if (board.Led(1, 4) && !board.Led(1, 5)) {
            healed = ms;
        }
    }
    EXPECT_GT(healed, 0);
    EXPECT_LE(healed, 1000);
}

// A write that fails half way (the ports refused) leaves nothing remembered: the next write
// writes the chain whole.
TEST(HardBoardLeds, AFailedWriteIsWrittenAgain) {
    ManualClock clock;
    ScopedClock scoped(clock);
    BoardFixture f;
    f.hard.InitHardware();
    f.hard.Led1Anzahl = 32;
    f.hard.LedNurAenderung = 1;
    f.hard.SetLed(2, 1);
    f.port.SetRefuse(true);
    EXPECT_THROW(f.hard.WriteLeds(), PortError);
    f.port.SetRefuse(false);
    clock.Advance(20);
    f.port.Clear();
    f.hard.WriteLeds();
    EXPECT_EQ(f.port.Count(), 2u * 32u + 1u + 2u + 2u + 2u);
    EXPECT_TRUE(f.board.Led(1, 2));
}

TEST_P(HardBoard, ShorterLedChainsPutLedKOnStageK) {
    hard.Led1Anzahl = 32;
    hard.SetLed(1, 1);
    hard.SetLed(32, 1);
    hard.SetLed(33, 1); // beyond the chain: not shifted out
    hard.WriteLeds();
    EXPECT_TRUE(board.Led(1, 1));
    EXPECT_TRUE(board.Led(1, 32));
    EXPECT_EQ(board.LedsOn(1), 2);
}

TEST_P(HardBoard, LedRefreshAndInputScanDuringAPulseKeepTheCoilAlone) {
    hard.SetLed(5, 1);
    hard.StartTurnoutPulse(10, 2);
    const auto powered = board.PoweredCoils();
    hard.WriteLeds();
    hard.ClearLeds();
    hard.ReadInputs();
    EXPECT_EQ(board.PoweredCoils(), powered);
    EXPECT_EQ(board.CoilHistory().size(), 1u);
    hard.EndTurnoutPulse();
}

TEST_P(HardBoard, ResetChainsClearsEveryOutputChain) {
    hard.BlockAnzahl = 200;
    for (int b = 1; b <= 200; ++b) {
        hard.SetBlockDrive(b, true, 1, 15);
    }
    hard.WriteBlocks();
    for (int k = 1; k <= 800; ++k) {
        hard.SetLed(k, 1);
        hard.SetLed(1000 + k, 1);
        hard.SetLed(2000 + k, 1);
    }
    hard.WriteLeds();
    hard.StartTurnoutPulse(100, 1);
    hard.ResetChains();
    EXPECT_FALSE(board.CoilPower());
    EXPECT_TRUE(NoCoilStageSet());
    EXPECT_EQ(board.LedsOn(1) + board.LedsOn(2) + board.LedsOn(3), 0);
    for (int b = 1; b <= 200; ++b) {
        ASSERT_EQ(board.BlockOutput(b), 0) << b;
    }
    EXPECT_EQ(board.ExtraLatches(), 1);
    EXPECT_EQ(board.ModeWord(1), 0x89);
    EXPECT_EQ(board.ModeWord(2), 0x82);
    EXPECT_EQ(hard.BlockDat[1], 0xFC); // the images stay
}

TEST_P(HardBoard, Watchdog) {
    hard.WatchdogHigh();
    EXPECT_TRUE(board.Watchdog());
    hard.WatchdogLow();
    EXPECT_FALSE(board.Watchdog());
    hard.WatchdogHigh();
    EXPECT_EQ(board.WatchdogRises(), 2);
}

TEST_P(HardBoard, ScanOccupancyDecodesEveryChainAndReportsTheHighestChange) {
    board.SetBlockOccupied(3);
    board.SetBlockOccupied(7);
    board.SetBlockOccupied(128);
    board.SetAuxOccupied(1);
    board.SetAuxOccupied(6);
    board.SetAuxOccupied(256);
    board.SetDetector(5);
    board.SetDetector(512);
    board.SetBlockShort(2);
    board.SetBlockShort(127);
    std::int32_t block = -1, hblock = -1, melder = -1, kz = -1;
    hard.ScanOccupancy(block, hblock, melder, kz);
    EXPECT_EQ(block, 128);
    EXPECT_EQ(hblock, 256);
    EXPECT_EQ(melder, 512);
    EXPECT_EQ(kz, 127);
    for (int n = 1; n <= 128; ++n) {
        ASSERT_EQ(hard.BlockMel[n], (n == 3 || n == 7 || n == 128) ? 1 : 0) << n;
        ASSERT_EQ(hard.BlockKZ[n], (n == 2 || n == 127) ? 1 : 0) << n;
    }
    for (int n = 1; n <= 256; ++n) {
        ASSERT_EQ(hard.HBlockMel[n], (n == 1 || n == 6 || n == 256) ? 1 : 0) << n;
    }
    for (int n = 0; n <= 512; ++n) {
        ASSERT_EQ(hard.MelderBelegt[n], (n == 5 || n == 512) ? 1 : 0) << n;
    }
    EXPECT_EQ(hard.EinDat[3], 0x00);  // block 2 (second block of card 0, at 8c+3): free
    EXPECT_EQ(hard.EinDat[12], 0x01); // block 3 (first block of card 1, at 8c+4): occupied

    // Blocks 3 and 7 free again: the highest change is 7; kinds without change keep the
    // caller's value.
    board.SetBlockOccupied(3, false);
    board.SetBlockOccupied(7, false);
    block = hblock = melder = kz = -1;
    hard.ScanOccupancy(block, hblock, melder, kz);
    EXPECT_EQ(block, 7);
    EXPECT_EQ(hblock, -1);
    EXPECT_EQ(melder, -1);
    EXPECT_EQ(kz, -1);
    EXPECT_EQ(hard.BlockMel[3], 0);
    EXPECT_EQ(hard.BlockMel[128], 1);
}

TEST_P(HardBoard, ScanShortCircuits) {
    EXPECT_FALSE(hard.ScanShortCircuits());
    board.SetBlockShort(1);
    board.SetBlockOccupied(2); // not a short circuit
    EXPECT_TRUE(hard.ScanShortCircuits());
    EXPECT_EQ(hard.BlockKZ[1], 1);
    EXPECT_EQ(hard.BlockKZ[2], 0);
    board.SetBlockShort(1, false);
    EXPECT_FALSE(hard.ScanShortCircuits());
    EXPECT_EQ(hard.BlockKZ[1], 0);
}

TEST_P(HardBoard, ScanButtonsNumbersWithinEachGroup) {
    struct Case {
        int number;  // as the board is wired
        int entry;   // TasterEin index
        int group;   // 0 block cards, 1 auxiliary cards, 2 chain 1, 3 chain 2
        int inGroup; // the out-parameter's value
    };
    const std::vector<Case> cases = {
        {1, 1, 0, 1},       {6, 6, 0, 6},         {256, 256, 0, 256}, {257, 257, 1, 1},
        {263, 263, 1, 7},   {512, 512, 1, 256},   {1001, 513, 2, 1},  {1512, 1024, 2, 512},
        {2001, 1025, 3, 1}, {2512, 1536, 3, 512},
    };
    auto press = [this](const Case& c, bool on) {
        if (c.group == 0) {
            board.SetBlockCardButton(c.number, on);
        } else if (c.group == 1) {
            board.SetAuxButton(c.number, on);
        } else {
            board.SetChainButton(c.number, on);
        }
    };
    for (const Case& c : cases) {
        press(c, true);
        std::int32_t out[4] = {-1, -1, -1, -1};
        hard.ScanButtons(out[0], out[1], out[2], out[3]);
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(out[g], g == c.group ? c.inGroup : -1) << c.number << " group " << g;
        }
        for (int e = 1; e <= 1536; ++e) {
            ASSERT_EQ(hard.TasterEin[e], e == c.entry ? 1 : 0) << c.number << " entry " << e;
        }
        press(c, false);
        hard.ScanButtons(out[0], out[1], out[2], out[3]);
        EXPECT_EQ(hard.TasterEin[c.entry], 0);
    }
}

TEST_P(HardBoard, TestOfTheInterfaceSeesUnwiredBytes) {
    // The hardware test counts input bytes of 255; the raw bytes reach EinDat as they are.
    hard.EinDatenBytes = 8;
    for (int i = 1; i <= 8; ++i) {
        board.SetRawInput(i, i <= 5 ? 0xFF : 0x00);
    }
    hard.ReadInputs();
    int full = 0;
    for (int i = 1; i <= 8; ++i) {
        full += hard.EinDat[i] == 0xFF ? 1 : 0;
    }
    EXPECT_EQ(full, 5);
    EXPECT_EQ(board.InputLoads(), 1);
    EXPECT_EQ(board.InputShifts(), 8);
}

// ---- both paths reach the same registers ---------------------------------------------------

TEST(HardBoardPaths, IsaAndAdapterGiveTheSameRegisterTransfers) {
    BoardFixture isa;
    BoardFixture lpt;
    lpt.UseAdapter(0x3BC);
    for (BoardFixture* f : {&isa, &lpt}) {
        SetMaximumCounts(f->hard);
        f->hard.InitHardware();
        f->board.SetDetector(3);
        RunMixedSequence(f->hard);
    }
    const auto a = isa.board.RegisterLog();
    const auto b = lpt.board.RegisterLog();
    EXPECT_GT(a.size(), 10000u);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(lpt.board.AdapterControl(), 0x00);
    EXPECT_TRUE(lpt.board.Faults().empty());
    EXPECT_EQ(isa.hard.EinDat[3], 0x10);
    EXPECT_EQ(lpt.hard.EinDat[3], 0x10);
    // Every adapter transfer ends with the control register at 0.
    const auto acc = lpt.port.Accesses();
    for (std::size_t i = 0; i + 1 < acc.size(); ++i) {
        if (acc[i + 1].port == 0x3BC && acc[i + 1].kind == PortAccess::Out &&
            (acc[i + 1].value & 0xF0) == 0xF0 && acc[i].port == 0x3BE) {
            ASSERT_EQ(acc[i].value, 0x00) << i;
        }
    }
}

TEST(HardBoardPaths, AdapterRegisterNumbersAliasAboveTheEight) {
    BoardFixture f;
    f.UseAdapter();
    f.hard.InitHardware();
    f.hard.PortOut(0x308, 0x04);
    EXPECT_EQ(f.board.Latch(0x300), 0x04);
    f.hard.PortOut(0x30E, 0x01);
    EXPECT_EQ(f.board.Latch(0x306), 0x01);
}

TEST(HardBoardPaths, TwoThreadsNeverInterleaveTheirTransfers) {
    // Through the adapter a transfer is six port accesses: interleaved transfers would reach
    // wrong registers. The GUI thread refreshes LEDs while the control thread pulses coils and
    // scans the inputs.
    BoardFixture f;
    f.UseAdapter();
    SetMaximumCounts(f.hard);
    f.hard.Led1Anzahl = 64;
    f.hard.Led3Anzahl = 64;
    f.hard.EinDatenBytes = 16;
    f.hard.InitHardware();
    for (int k = 1; k <= 64; k += 3) {
        f.hard.SetLed(k, 1);
        f.hard.SetLed(2000 + k, 1);
    }
    f.board.SetDetector(9);
    constexpr int rounds = 40;
    std::thread gui([&] {
        for (int i = 0; i < rounds; ++i) {
            f.hard.WriteLeds();
        }
    });
    std::thread control([&] {
        for (int i = 0; i < rounds; ++i) {
            f.hard.StartTurnoutPulse(1 + i, 1 + i % 2);
            f.hard.ReadInputs();
            f.hard.WatchdogHigh();
            f.hard.EndTurnoutPulse();
            f.hard.WatchdogLow();
        }
    });
    gui.join();
    control.join();
    EXPECT_TRUE(f.board.Faults().empty());
    EXPECT_FALSE(f.board.TwoCoilsEverPowered());
    EXPECT_EQ(f.board.CoilHistory().size(), static_cast<std::size_t>(rounds));
    EXPECT_EQ(f.board.WatchdogRises(), rounds);
    EXPECT_EQ(f.board.AdapterControl(), 0x00);
    for (int k = 1; k <= 64; ++k) {
        ASSERT_EQ(f.board.Led(1, k), (k - 1) % 3 == 0) << k;
        ASSERT_EQ(f.board.Led(3, k), (k - 1) % 3 == 0) << k;
    }
    EXPECT_EQ(f.hard.EinDat[9], 0x10);
}

TEST(HardBoardPaths, TheInstalledComponentIsTheProgramsOne) {
    BoardFixture f;
    EXPECT_EQ(&Varex(), &f.hard);
    EXPECT_EQ(&GetPortIo(), &f.port);
    f.hard.InitHardware();
    f.hard.Led2Anzahl = 10;
    SetLed(1010, 1);
    Varex().WriteLeds();
    EXPECT_TRUE(f.board.Led(2, 10));
}

// ---- port accesses of full transfers at the largest configuration -------------------------

TEST(HardBoardPaths, PortAccessesAtTheLargestConfiguration) {
    struct Figures {
        std::size_t scan, blocks, blocks200, ledsOn, ledsOff, turnout, signal, reset, clear;
    };
    auto measure = [](bool adapter) {
        BoardFixture f;
        if (adapter) {
            f.UseAdapter();
        }
        SetMaximumCounts(f.hard);
        f.hard.InitHardware();
        auto count = [&f](const std::function<void()>& op) {
            f.port.Clear();
            op();
            return f.port.Count();
        };
        Figures r{};
        r.scan = count([&] { f.hard.ReadInputs(); });
        r.blocks = count([&] { f.hard.WriteBlocks(); });
        f.hard.BlockAnzahl = 200;
        r.blocks200 = count([&] { f.hard.WriteBlocks(); });
        f.hard.BlockAnzahl = 128;
        r.ledsOff = count([&] { f.hard.WriteLeds(); });
        for (int k = 1; k <= 800; ++k) {
            f.hard.SetLed(k, 1);
            f.hard.SetLed(1000 + k, 1);
            f.hard.SetLed(2000 + k, 1);
        }
        r.ledsOn = count([&] { f.hard.WriteLeds(); });
        r.turnout = count([&] {
            f.hard.StartTurnoutPulse(256, 2);
            f.hard.EndTurnoutPulse();
        });
        r.signal = count([&] {
            f.hard.StartSignalPulse(511);
            f.hard.EndSignalPulse();
        });
        r.reset = count([&] { f.hard.ResetChains(); });
        r.clear = count([&] { f.hard.ClearLeds(); });
        EXPECT_FALSE(f.board.TwoCoilsEverPowered());
        return r;
    };
    const Figures isa = measure(false);
    const Figures lpt = measure(true);
    // ISA: one access per register transfer.
    EXPECT_EQ(isa.scan, 2u + 3u * 512u); // load, then per position one read and a clock
    EXPECT_EQ(isa.blocks, 3u * 8u * 128u + 2u);
    EXPECT_EQ(isa.blocks200, 3u * 8u * 200u + 2u);
    EXPECT_EQ(isa.ledsOff, 3u * (2u * 800u + 2u));
    EXPECT_EQ(isa.ledsOn, 3u * (3u * 800u + 2u));
    EXPECT_EQ(isa.turnout, 4u * 256u + 7u);
    EXPECT_EQ(isa.signal, 2u * 512u + 8u);
    EXPECT_EQ(isa.reset, 7206u + 2u * (1024u - 800u)); // 128 blocks, cleared to the end
    EXPECT_EQ(isa.clear, 3u * (1u + 1600u + 2u));
    // Adapter: six accesses per register write, five per register read.
    EXPECT_EQ(lpt.scan, 6u * (2u + 2u * 512u) + 5u * 512u);
    EXPECT_EQ(lpt.blocks, 6u * isa.blocks);
    EXPECT_EQ(lpt.ledsOn, 6u * isa.ledsOn);
    EXPECT_EQ(lpt.turnout, 6u * isa.turnout);
    EXPECT_EQ(lpt.signal, 6u * isa.signal);
    EXPECT_EQ(lpt.reset, 6u * isa.reset);
    for (const auto& [name, f] : {std::pair{"ISA", isa}, std::pair{"adapter", lpt}}) {
        std::cout << name << ": input scan " << f.scan << ", blocks (128) " << f.blocks
                  << ", blocks (200) " << f.blocks200 << ", LEDs all on " << f.ledsOn
                  << ", LEDs all off " << f.ledsOff << ", turnout pulse " << f.turnout
                  << ", signal pulse " << f.signal << ", reset " << f.reset << ", clear LEDs "
                  << f.clear << "\n";
    }
}

// Chain sequences set in front of the component's own are handed each chain whole (its bytes,
// the coil power) and may pass it on: the board then holds what it holds without them. One that
// answers the input chain itself reaches no port; one refused part way leaves the bytes read
// before the refusal in the input image.
class ChainsInFront : public TChainIo {
public:
    explicit ChainsInFront(TvarexHard& hard) : hard_(hard) {}
    void Write(Chain chain, std::uint8_t port_a, const std::uint8_t* bytes, int n) override {
        written.emplace_back(static_cast<int>(chain), std::vector<std::uint8_t>(bytes, bytes + n));
        portA = port_a;
        hard_.OwnChains().Write(chain, port_a, bytes, n);
    }
    void Read(std::uint8_t port_a, std::uint8_t* bytes, int n, int& got) override {
        portA = port_a;
        if (answer.empty()) {
            hard_.OwnChains().Read(port_a, bytes, n, got);
            read.assign(bytes, bytes + got);
            return;
        }
        for (; got < n; ++got) {
            if (got == refuseAt) {
                throw PortError("abgewiesen");
            }
            bytes[got] = answer[static_cast<std::size_t>(got) % answer.size()];
        }
    }
    std::vector<std::pair<int, std::vector<std::uint8_t>>> written;
    std::vector<std::uint8_t> read;
    std::vector<std::uint8_t> answer; // empty: passed on to the component's own
    int refuseAt = -1;
    std::uint8_t portA = 0xFF;

private:
    TvarexHard& hard_;
};

TEST_P(HardBoard, ChainsAreHandedUpWholeAndPassedOn) {
    ChainsInFront chains(hard);
    hard.SetChainIo(&chains);
    hard.BlockAnzahl = 40;
    for (int b = 1; b <= 40; ++b) {
        hard.SetBlockDrive(b, b % 3 != 0, b % 2, b % 16);
    }
    hard.Led1Anzahl = 24;
    hard.Led3Anzahl = 16;
    hard.SetLed(3, 1);
    hard.SetLed(2005, 1);
    board.SetBlockOccupied(7);
    hard.WriteBlocks();
    hard.WriteLeds();
    hard.ReadInputs();
    hard.SetChainIo(nullptr);

    ASSERT_EQ(chains.written.size(), 4u); // the blocks, then the three LED chains
    EXPECT_EQ(chains.written[0].first, static_cast<int>(TChainIo::Chain::Blocks));
    ASSERT_EQ(chains.written[0].second.size(), 40u);
    for (int b = 1; b <= 40; ++b) {
        EXPECT_EQ(chains.written[0].second[static_cast<std::size_t>(b - 1)], hard.BlockDat[b]);
        EXPECT_EQ(board.BlockOutput(b), hard.BlockDat[b]) << b;
    }
    EXPECT_EQ(chains.written[1].first, 1);
    EXPECT_EQ(chains.written[1].second.size(), 24u);
    EXPECT_EQ(chains.written[1].second[2], 1);
    EXPECT_EQ(chains.written[3].first, 3);
    EXPECT_EQ(chains.written[3].second[4], 1);
    EXPECT_TRUE(board.Led(1, 3));
    EXPECT_TRUE(board.Led(3, 5));
    ASSERT_EQ(chains.read.size(), static_cast<std::size_t>(hard.EinDatenBytes));
    for (int i = 1; i <= hard.EinDatenBytes; ++i) {
        EXPECT_EQ(chains.read[static_cast<std::size_t>(i - 1)], hard.EinDat[i]) << i;
    }
}

TEST(HardBoardChains, AnInputChainAnsweredInFrontReachesNoPortAndARefusalKeepsWhatWasRead) {
    BoardFixture f;
    f.hard.EinDatenBytes = 8;
    f.hard.InitHardware();
    ChainsInFront chains(f.hard);
    chains.answer = {0x11, 0x22, 0x33};
    f.hard.SetChainIo(&chains);
    f.port.Clear();
    f.hard.ReadInputs();
    EXPECT_EQ(f.port.Count(), 0u);
    EXPECT_EQ(f.hard.EinDat[1], 0x11);
    EXPECT_EQ(f.hard.EinDat[5], 0x22);

    chains.answer = {0x44};
    chains.refuseAt = 3;
    EXPECT_THROW(f.hard.ReadInputs(), PortError);
    EXPECT_EQ(f.hard.EinDat[3], 0x44); // read before the refusal
    EXPECT_EQ(f.hard.EinDat[4], 0x11); // not read: as it was
    f.hard.SetChainIo(nullptr);
}

} // namespace
} // namespace varex::test
